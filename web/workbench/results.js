// Runs the core on every edit and puts what it returns on the page: the
// figure, the refusal, the result tables and the status line.

// The times of the last edit: the core's run, putting its outcome on the
// page, and from the edit until the browser has painted that outcome (null
// until it has; the browser's own layout and painting of the figure count
// here, not in the drawing).
let lastTimes = { analysis: 0, drawing: 0, painted: null };
let inputBytes = new Uint8Array();
let refreshes = 0;

const refresh = (from) => {
  // The result tables still due from the last run are read from the core's
  // parts, which this run replaces: they are shown first.
  if ('pending' in $('results').dataset) showResults();
  if (state.kind === 'model') return refreshModel(from);
  const t0 = performance.now();
  inputBytes = encodeText(state.text);
  state.summary = runCore(inputBytes);
  const t1 = performance.now();
  showOutcome(from);
  const t2 = performance.now();
  showTimes(t0, t1, t2);
  persist();
};
// The status line with the times of an edit begun at t0, run by t1 and
// put on the page by t2, and then the time until it is on screen: a task
// queued from the next frame's callback runs once that frame is painted; a
// later edit's frame tells its own time.
const showTimes = (t0, t1, t2) => {
  lastTimes = { analysis: t1 - t0, drawing: t2 - t1, painted: null };
  showStatus();
  const edit = ++refreshes;
  requestAnimationFrame(() => setTimeout(() => {
    if (edit !== refreshes) return;
    lastTimes.painted = performance.now() - t0;
    showStatus();
  }, 0));
};

const figureParts = { structure: Part.structure, deformed: Part.deformed, moment: Part.moment,
  shear: Part.shear, axial: Part.axial, reactions: Part.reactions };

// The refusal of the last run, or null: the line it points at, and
// planeframe's message with its words in the page's language (null where
// they are the message's own).
const refusalOf = (s) => {
  if (s.status === 0) return null;
  const message = s.message.trim();
  return { line: s.line, message, words: refusalInLanguage(message, s.unstable ? partText(Part.refusal) : '') };
};
// The refusal as the page shows it: in the page's language, with
// planeframe's own line beside it.
const refusalText = (refusal, prefix = '') => {
  if (!refusal.words) return [`${prefix}${refusal.message}`];
  return [`${prefix}${refusal.words}`, element('span', { class: 'original', lang: 'en' }, refusal.message)];
};
const showRefusal = (refusal) => {
  const message = $('message');
  message.hidden = !refusal;
  message.replaceChildren();
  if (refusal) {
    const [words, original] = refusalText(refusal);
    message.append(element('strong', {}, words));
    if (state.summary.unstable) message.append(element('span', {}, ' ' + word('unstable')));
    else if (state.lastGood) message.append(element('span', {}, ' ' + word('kept')));
    if (original) message.append(original);
  }
};

const showOutcome = (from) => {
  if (state.kind === 'model') return showModelOutcome(from);
  const s = state.summary;
  const lines = state.text.split('\n');
  if (lines.length && lines[lines.length - 1] === '') lines.pop();
  const layout = layoutOf(lines);
  const refusal = refusalOf(s);

  showFigureOutcome(s);
  updateFigureTabs();

  showRefusal(refusal);

  showResultsAfter(from);
  if (from !== 'tables') renderTables(layout, lines, refusal);
  else markTables(layout, refusal);
  if (from !== 'text') renderText();
  markText(refusal);
  const fileName = (dirty() ? '● ' : '') + state.fileName;
  if ($('file-name').textContent !== fileName) $('file-name').textContent = fileName;
  $('undo').disabled = !history.past.length;
  $('redo').disabled = !history.future.length;
  // A model refused before planeframe wrote anything leaves no output.dat.
  $('save-output').disabled = core._WorkbenchPartSize(Part.output) === 0;
  $('save-output').title = $('save-output').disabled ? word('noOutput') : '';
  $('save-json').disabled = !s.analysed;
  $('save-report').disabled = $('print').disabled = !s.analysed && !s.unstable;
};

// The figures after a run, of either document: a refused model keeps the
// last drawing, greyed; an unstable one is drawn with its freedom marked.
const showFigureOutcome = (s) => {
  const figure = $('figure');
  if (s.analysed) {
    drawFigure();
    state.lastGood = true;
    figure.classList.remove('stale');
  } else if (s.unstable) {
    state.figure = 'structure';
    drawFigure();
    figure.classList.remove('stale');
  } else {
    figure.classList.toggle('stale', state.lastGood);
  }
  document.body.classList.toggle('unstable', s.unstable);
};

const drawFigure = () => {
  if (state.kind === 'model') return drawModelFigure();
  const s = state.summary;
  const figure = $('figure');
  const available = s.analysed || (s.unstable && state.figure === 'structure');
  if (!available) return;
  const fresh = document.createElement('template');
  fresh.innerHTML = partText(figureParts[state.figure]);  // the core escapes every text
  // The same figure in the same frame of coordinates (zoomed or not) is
  // changed only where the new one differs.
  const live = figure.querySelector('svg');
  const next = fresh.content.querySelector('svg');
  if (live && next && figure.dataset.figure === state.figure && sameAttributes(live, next, new Set(['viewBox', 'data-whole'])) &&
      next.getAttribute('viewBox') === (live.dataset.whole || live.getAttribute('viewBox'))) {
    patchChildren(live, next);
  } else {
    figure.replaceChildren(fresh.content);
  }
  // A diagram is drawn by layers, without a group for each member: the
  // pointer finds its members by their axes (member_view.js).
  const axes = diagramFigures.has(state.figure) ? partText(Part.diagramAxes) : '';
  figure.querySelector('svg').planeframeAxes = axes ? JSON.parse(axes) : undefined;
  figure.dataset.figure = state.figure;
  figure.classList.toggle('no-labels', figureLabels === 'none');
  showZoom();
};
const diagramFigures = new Set(['deformed', 'moment', 'shear', 'axial']);

// Without results only the figure on show (kept, greyed) and, for an
// unstable structure, the structure can be chosen.
const updateFigureTabs = () => {
  if (state.kind === 'model') return updateModelFigureTabs();
  const s = state.summary;
  for (const tab of document.querySelectorAll('[data-figure]')) {
    const name = tab.dataset.figure;
    setTab(tab, name === state.figure, !(s?.analysed || name === state.figure || (s?.unstable && name === 'structure')));
  }
};

// The result tables after a run begun from where: after a keystroke in a
// field or in the text they follow in the task after the frame that shows
// the figure and the field (laying out hundreds of changed cells would keep
// that frame of a large model from the screen about as long again); after
// anything else at once. Until then #results is marked data-pending;
// anything else that shows them takes the place of the one due, and a
// later run shows it first.
let resultsDue = 0;
const showResultsAfter = (from) => {
  const results = $('results');
  if (!state.summary.analysed) {
    ++resultsDue;
    delete results.dataset.pending;
    results.classList.toggle('stale', true);
    return;
  }
  if (from !== 'tables' && from !== 'text') return showResults();
  const due = ++resultsDue;
  results.dataset.pending = '';
  requestAnimationFrame(() => setTimeout(() => { if (due === resultsDue) showResults(); }, 0));
};

// The result tables of output.dat, cut into cells as planeframe wrote them.
const showResults = () => {
  ++resultsDue;
  delete $('results').dataset.pending;
  updateDriftTab();  // drift_table.js
  if (state.kind === 'model') return showModelResults();
  const results = $('results');
  results.classList.remove('stale');
  const output = partBytes(Part.output);
  const text = shiftJis.decode(output);
  if (state.result === 'extremes') {
    // The report's own table of member extremes, made by the core with
    // report.html when this tab is on show.
    // Its style sheet is left out: this page's policy admits no other.
    const html = partText(Part.report).replace(/<style>[\s\S]*?<\/style>/, '');
    const report = new DOMParser().parseFromString(html, 'text/html');
    const table = report.querySelector('table.member-extremes');
    results.replaceChildren();
    if (table) {
      const copy = document.importNode(table, true);
      copy.classList.add('result-table');
      results.append(copy);
    }
  } else if (state.result === 'drifts') {
    results.replaceChildren();
    showDriftTable(results);  // drift_table.js
  } else if (state.result === 'output' || state.result === 'console') {
    const bytes = state.result === 'output' ? output : partBytes(Part.console);
    results.replaceChildren(element('pre', { class: 'file-text' }, shiftJis.decode(bytes).replace(/\r\n/g, '\n')));
  } else {
    const blocks = text.replace(/\r/g, '').split(/\n\s*\n/).map((b) => b.split('\n').filter((l) => l.trim()));
    const want = { displacements: 0, reactions: 1, forces: 2 }[state.result];
    const block = blocks.filter((b) => b.length >= 2)[want];
    if (block) {
      const [head, ...rows] = forcesInUnitsShown(block.slice(1).map((line) => line.trim().split(/\s+/)), want);
      showResultTable(results, block[0].trim(), head, rows);  // page.js
    } else {
      results.replaceChildren();
    }
  }
  for (const tab of document.querySelectorAll('[data-result]')) setTab(tab, tab.dataset.result === state.result);
};

// The reactions and member forces of output.dat (in tf) in the units the
// page shows: each value from results.json, which the core makes in those
// units, to the decimals output.dat gives it; the column heads renamed.
const forcesInUnitsShown = (table, want) => {
  const shown = shownUnits();
  if (shown.factor === 1 || want === 0) return table;
  const json = JSON.parse(partText(Part.json));
  const entries = want === 1 ? json.results.reactions : json.results.memberEndForces;
  const keys = table[0].map((h) => h.replace(/\(.*$/, ''));
  const head = table[0].map((h) => h.replace(/\(tf-m\)/, '(kN-m)').replace(/\(tfm\)/, '(kNm)').replace(/\(tf\)/, '(kN)'));
  return [head, ...table.slice(1).map((row) => {
    const entry = entries.find((e) => String(e.node ?? e.member) === row[0]);
    return row.map((cell, c) => {
      const value = entry?.[keys[c]];
      if (c === 0 || typeof value !== 'number') return cell;
      const decimals = cell.split('.')[1]?.length ?? 0;
      return value.toFixed(decimals);
    });
  })];
};

const showStatus = () => {
  const s = state.summary;
  const parts = [`${word('analysis')} ${lastTimes.analysis.toFixed(1)} ${word('ms')}`,
    `${word('drawing')} ${lastTimes.drawing.toFixed(1)} ${word('ms')}`];
  if (lastTimes.painted !== null) parts.push(`${word('painted')} ${lastTimes.painted.toFixed(1)} ${word('ms')}`);
  if (s.nodeCount) parts.unshift(`${s.nodeCount} ${word('nodeCount')} · ${s.memberCount} ${word('memberCount')}`);
  $('status').textContent = parts.join(' · ');
};
