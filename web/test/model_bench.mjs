// `make bench-web`: the workbench core's model calls under Node.js on the
// generator's frame of 1,000 nodes (web/test/model_core.mjs): generating
// its model file, reading and solving it, writing results.json, the
// structure and one diagram, each the median of a few rounds; and the
// sizes of the core and the page.
//
//   node model_bench.mjs <planeframe_workbench_core.js> [<planeframe-workbench.html>]
import { statSync } from 'node:fs';
import { performance } from 'node:perf_hooks';

import { Figure, loadModelCore, ModelPart, Of, ThousandNodeFrame } from './model_core.mjs';

const [corePath, pagePath] = process.argv.slice(2);
const m = await loadModelCore(corePath);
const rounds = 7;
const times = {};
const timed = (name, call) => {
  const start = performance.now();
  const value = call();
  (times[name] ??= []).push(performance.now() - start);
  return value;
};
for (let round = 0; round < rounds; ++round) {
  const total = performance.now();
  if (timed('generate the model file', () => m.generate(ThousandNodeFrame)) !== 0) throw new Error('not generated');
  const text = m.partBytes(ModelPart.text);
  if (timed('read and solve it', () => m.run(text)) !== 0) throw new Error(m.partText(ModelPart.message));
  timed('write results.json', () => m.partBytes(ModelPart.resultsJson));
  (times['generate + solve + results.json'] ??= []).push(performance.now() - total);
  timed('draw the structure', () => m.figure(Figure.structure));
  timed('draw M of a case', () => m.figure(Figure.M, Of.case, 0));
}
const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];
const summary = m.summary();
console.log(`Workbench core, generated frame of ${summary.nodeCount} nodes and ${summary.memberCount} members ` +
            `(median of ${rounds}; the first round ${times['generate + solve + results.json'][0].toFixed(0)} ms):`);
for (const [name, list] of Object.entries(times)) console.log(`  ${name.padEnd(34)} ${median(list).toFixed(1).padStart(8)} ms`);
console.log(`  results.json ${m.partBytes(ModelPart.resultsJson).length} bytes`);
console.log(`Sizes: planeframe_workbench_core.js ${statSync(corePath).size} bytes` +
            (pagePath ? `, planeframe-workbench.html ${statSync(pagePath).size} bytes` : ''));
