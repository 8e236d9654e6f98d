// The model file run on every edit, and what the page shows of it: the
// refusal with its place, the chooser of a load case, combination or
// envelope, its figure (drawn by the core) and its result tables (the
// core's results.json, each value shown to six significant digits as the
// report shows it).

const FigureKind = { structure: 0, loads: 1, deformed: 2, moment: 3, shear: 4, axial: 5, reactions: 6 };
const ResultsOf = { case: 0, combination: 1, envelope: 2 };
const resultLists = ['cases', 'combinations', 'envelopes'];
// The results on show: a list of the summary (0 cases, 1 combinations,
// 2 envelopes), an index in it, and its name (kept through edits that
// move it).
let resultOf = { of: ResultsOf.case, index: 0, name: null };
let modelResults = null;  // results.json of the last run, read when first shown

const refreshModel = (from) => {
  const t0 = performance.now();
  const s = runModelCore(state.text);
  s.analysed = s.solved;
  s.unstable = s.status === 110;
  state.summary = s;
  modelResults = null;
  keepResultChoice();
  const t1 = performance.now();
  showModelOutcome(from);
  const t2 = performance.now();
  showTimes(t0, t1, t2);  // results.js
  persist();
};

// The same results by name after an edit, else the same place in their
// list, else the first case. A refused model has no lists: the choice stays.
const keepResultChoice = () => {
  const s = state.summary;
  if (!s.read) return;
  const list = s[resultLists[resultOf.of]] ?? [];
  const byName = resultOf.name === null ? -1 : list.indexOf(resultOf.name);
  if (byName >= 0) resultOf.index = byName;
  else if (resultOf.index >= list.length) resultOf = { of: ResultsOf.case, index: 0 };
  resultOf.name = s[resultLists[resultOf.of]]?.[resultOf.index] ?? null;
};

// Which figures and result tables the results on show have.
const modelFigureAvailable = (name) => {
  const s = state.summary;
  if (!s?.read) return false;
  if (name === 'structure') return true;
  if (name === 'loads') return resultOf.of === ResultsOf.case;
  if (!s.solved) return false;
  return resultOf.of !== ResultsOf.envelope || ['moment', 'shear', 'axial'].includes(name);
};
const modelResultAvailable = (name) => resultOf.of !== ResultsOf.envelope || name !== 'forces';

// The refusal of the last run, or null, as the page shows it: the core's
// message (which names its place in the file), and in Japanese the place
// and the fault in Japanese beside it.
const modelRefusal = () => {
  const s = state.summary;
  if (s.status === 0) return null;
  const message = s.message.trim();
  if (lang === 'en') return { message, words: null };
  if (s.unstable) {
    return { message, words: word('mechanismAt', s.mechanismNode, ['u', 'v', 'r'][s.mechanismFreedom - 1] ?? '') };
  }
  const place = placeInWords(s.place);
  const fault = modelFaultInLanguage(s.place && message.startsWith(`${s.place}: `) ? message.slice(s.place.length + 2) : message);
  const words = fault ?? word('modelRefused');
  return { message, words: place ? `${place}: ${words}` : words };
};
// A place in the model file ("loadCases[0].memberLoads[2].at") in the
// page's words ("load case 1, member load 3, at"), counting from 1 as the
// tables do.
const placeInWords = (place) => {
  if (!place) return '';
  return place.split('.').map((part) => {
    const m = /^(\w+)\[(\d+)\]$/.exec(part);
    if (!m) return part;
    const name = word(`place_${m[1]}`);
    return name === `place_${m[1]}` ? part : `${name} ${Number(m[2]) + 1}`;
  }).join(', ');
};

const showModelOutcome = (from) => {
  const s = state.summary;
  if (s.analysed && !modelFigureAvailable(state.figure)) state.figure = 'moment';
  showFigureOutcome(s);  // results.js
  showResultChoice();
  updateFigureTabs();
  showRefusal(modelRefusal());
  showResultsAfter(from);  // results.js
  if (from !== 'tables') renderModelTables();
  else markModelTables();
  if (from !== 'text') renderText();
  markModelText();
  const fileName = (dirty() ? '● ' : '') + state.fileName;
  if ($('file-name').textContent !== fileName) $('file-name').textContent = fileName;
  $('undo').disabled = !history.past.length;
  $('redo').disabled = !history.future.length;
  $('save-json').disabled = !s.analysed;
  $('save-report').disabled = $('print').disabled = !s.read;
};

// The chooser: every case, combination and envelope of the model, by name.
const showResultChoice = () => {
  const s = state.summary;
  const select = $('result-of');
  if (!s.read) {
    select.disabled = true;
    return;
  }
  select.disabled = false;
  const groups = [['cases', 'loadCasesGroup'], ['combinations', 'combinationsGroup'], ['envelopes', 'envelopesGroup']];
  select.replaceChildren(...groups.filter(([list]) => s[list].length).map(([list, label]) => {
    const group = element('optgroup', { label: word(label) });
    const of = resultLists.indexOf(list);
    s[list].forEach((name, index) => group.append(element('option', { value: `${of}:${index}` }, name)));
    return group;
  }));
  select.value = `${resultOf.of}:${resultOf.index}`;
};
$('result-of').addEventListener('change', (e) => {
  const [of, index] = e.target.value.split(':').map(Number);
  resultOf = { of, index, name: state.summary[resultLists[of]][index] };
  if (!modelFigureAvailable(state.figure)) state.figure = state.summary.solved ? 'moment' : 'structure';
  if (!modelResultAvailable(state.result)) state.result = 'extremes';
  updateFigureTabs();
  drawFigure();
  if (state.summary.analysed) showResults();
});

const drawModelFigure = () => {
  if (!modelFigureAvailable(state.figure)) return;
  const figure = $('figure');
  figure.innerHTML = modelFigure(FigureKind[state.figure], resultOf.of, resultOf.index);  // the core escapes every text
  // Each member's axis on this figure, for the pointer (member_view.js).
  const svg = figure.querySelector('svg');
  if (svg) svg.planeframeAxes = JSON.parse(modelPartText(ModelPart.figureAxes));
  figure.dataset.figure = state.figure;
  figure.classList.toggle('no-labels', figureLabels === 'none');
  showZoom();
};

const updateModelFigureTabs = () => {
  for (const tab of document.querySelectorAll('[data-figure]')) {
    const name = tab.dataset.figure;
    setTab(tab, name === state.figure, !(modelFigureAvailable(name) || name === state.figure));
  }
  for (const tab of document.querySelectorAll('[data-result]')) {
    if (tab.hidden) continue;
    tab.disabled = !modelResultAvailable(tab.dataset.result);
  }
};

// A value as the report shows it: six significant digits, as C's %g.
const g6 = (v) => {
  if (typeof v !== 'number') return '';
  if (v === 0) return '0';
  const [mantissa, exponent] = v.toExponential(5).split('e');
  const x = Number(exponent);
  const trim = (t) => (t.includes('.') ? t.replace(/0+$/, '').replace(/\.$/, '') : t);
  if (x < -4 || x >= 6) return `${trim(mantissa)}e${x < 0 ? '-' : '+'}${String(Math.abs(x)).padStart(2, '0')}`;
  return trim(Number(v.toPrecision(6)).toFixed(Math.max(0, 5 - x)));
};

// The result tables of the results on show, from results.json.
const showModelResults = () => {
  const results = $('results');
  results.classList.remove('stale');
  modelResults ??= JSON.parse(modelPartText(ModelPart.json));
  const json = modelResults;
  const r = json[resultLists[resultOf.of]]?.[resultOf.index];
  if (!modelResultAvailable(state.result)) state.result = 'extremes';
  for (const tab of document.querySelectorAll('[data-result]')) setTab(tab, tab.dataset.result === state.result);
  if (!r) {
    results.replaceChildren();
    return;
  }
  if (state.result === 'drifts') {
    results.replaceChildren();
    showDriftTable(results);  // drift_table.js
    return;
  }
  const u = json.units;
  const envelope = resultOf.of === ResultsOf.envelope;
  const head = [];
  const rows = [];
  // An envelope's value: its greatest and least, and the combination of each.
  const extent = (e) => [g6(e?.max), e?.maxCombination ?? '', g6(e?.min), e?.minCombination ?? ''];
  const between = (e) => [g6(e?.max), g6(e?.xMax), g6(e?.min), g6(e?.xMin)];
  const columns = (keys, unitsOf) => {
    head.push(...keys.flatMap((k) => (envelope
      ? [`${k} max (${unitsOf(k)})`, word('combination'), `${k} min (${unitsOf(k)})`, word('combination')]
      : [`${k} (${unitsOf(k)})`])));
  };
  if (state.result === 'displacements') {
    head.push(word('node'));
    columns(['u', 'v', 'r'], (k) => (k === 'r' ? u.rotation : u.displacement));
    for (const d of r.displacements) rows.push([d.node, ...['u', 'v', 'r'].flatMap((k) => (envelope ? extent(d[k]) : [g6(d[k])]))]);
  } else if (state.result === 'reactions') {
    // The nodes with a support, as the report lists them.
    const supported = new Set((parsedModel()?.nodes ?? []).flatMap((n, k) =>
      (['u', 'v', 'r'].some((f) => n?.support?.[f] !== undefined && n.support[f] !== 'free') ? [k + 1] : [])));
    head.push(word('node'));
    columns(['Ru', 'Rv', 'M'], (k) => (k === 'M' ? u.moment : u.force));
    for (const d of r.reactions.filter((x) => supported.has(x.node))) rows.push([d.node, ...['Ru', 'Rv', 'M'].flatMap((k) => (envelope ? extent(d[k]) : [g6(d[k])]))]);
  } else if (state.result === 'forces') {
    const keys = ['N1', 'S1', 'M1', 'N2', 'S2', 'M2'];
    head.push(word('member'), ...keys.map((k) => `${k} (${k.startsWith('M') ? u.moment : u.force})`));
    for (const f of r.memberEndForces) rows.push([f.member, ...keys.map((k) => g6(f[k]))]);
  } else {
    head.push(word('member'));
    for (const k of ['M', 'V', 'N']) {
      const unit = k === 'M' ? u.moment : u.force;
      head.push(`${k} max (${unit})`, envelope ? word('combination') : `x (${u.length})`, `${k} min (${unit})`,
        envelope ? word('combination') : `x (${u.length})`);
    }
    for (const e of r.memberExtremes) {
      rows.push([e.member, ...['M', 'V', 'N'].flatMap((k) => (envelope
        ? [g6(e[k].max), e[k].maxCombination, g6(e[k].min), e[k].minCombination] : between(e[k])))]);
    }
  }
  const caption = `${word(resultLists[resultOf.of] === 'cases' ? 'caseOf' : resultLists[resultOf.of] === 'combinations' ? 'combinationOf' : 'envelopeOf', r.name)}: ${word({ displacements: 'displacements', reactions: 'reactionTable', forces: 'forces', extremes: 'extremes' }[state.result])}`;
  showResultTable(results, caption, head, rows);  // page.js
};

// The refusal beside the text of the model file: the line of its place
// cannot be known from the place alone, so the message stands under the text.
const markModelText = () => {
  $('line-mark').hidden = true;
  const note = $('line-message');
  const refusal = modelRefusal();
  note.hidden = !refusal;
  if (refusal) note.replaceChildren(...refusalText(refusal));
};

// Saving input.dat of a model file: the core's conversion, or every reason
// input.dat cannot hold the model, one a line, and nothing saved.
const saveModelInputDat = () => {
  const made = modelCall(core._WorkbenchModelToInputDat, state.text);
  if (made.status === 0) {
    hideModelNote();
    download(made.bytes, 'input.dat', 'application/octet-stream');
    return;
  }
  showModelNote(word(made.status === 4 ? 'inputDatCannot' : 'modelRefused'), made.message.trim());
};

// A note under the bar that stays until dismissed or until the next one.
const showModelNote = (heading, lines) => {
  const note = $('model-note');
  note.replaceChildren(element('strong', {}, heading));
  for (const line of lines.split('\n')) note.append(element('span', { class: 'reason' }, line));
  const close = element('button', { type: 'button', 'data-dismiss': true }, word('dismiss'));
  close.addEventListener('click', hideModelNote);
  note.append(close);
  note.hidden = false;
};
const hideModelNote = () => {
  $('model-note').hidden = true;
  $('model-note').replaceChildren();
};
