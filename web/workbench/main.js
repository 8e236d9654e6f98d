// The page's switches and events, and its start.

// The figures, report.html and results.json speak the page's language
// and show its units; the core makes them so.
let units = keeper.setting('units', ['tf', 'kN']) ?? 'tf';
let figureLabels = keeper.setting('labels', ['governing', 'all', 'none']) ?? 'governing';
const applyLanguage = () => {
  document.documentElement.lang = lang;
  $('language').value = lang;
  $('units').value = units;
  core._WorkbenchSetOptions(lang === 'ja' ? 1 : 0, units === 'kN' ? 1 : 0, figureLabels === 'all' ? 1 : 0);
  core._WorkbenchModelSetOptions(lang === 'ja' ? 1 : 0, units === 'kN' ? 2 : 1);
  sharedWords = JSON.parse(partText(Part.words));
  $('labels').value = figureLabels;
  if (state.summary) drawFigure();
  for (const e of document.querySelectorAll('[data-word]')) e.textContent = word(e.dataset.word);
  probe.textContent = word('pointAt');
  showNotices();
  showKind();
  if (state.summary && state.kind === 'model') {
    modelResults = null;
    showModelOutcome(null);
    showStatus();
  } else if (state.summary) {
    const refusal = refusalOf(state.summary);
    showRefusal(refusal);
    renderTables(layoutOf(currentLines()), currentLines(), refusal);
    markText(refusal);
    if (state.summary.analysed) showResults();
    showStatus();
  }
};

const examples = JSON.parse($('examples-data').textContent);
for (const example of examples) $('examples').append(element('option', { value: example.name }, example.name));
$('examples').addEventListener('change', (e) => {
  const example = examples.find((x) => x.name === e.target.value);
  e.target.value = '';
  if (!example || !mayDrop()) return;
  if (example.model) return openModelText(utf8.decode(Uint8Array.from(atob(example.model), (c) => c.charCodeAt(0))), `${example.name}/model.json`);
  openBytes(Uint8Array.from(atob(example.input), (c) => c.charCodeAt(0)), `${example.name}/input.dat`);
});
$('new-frame').addEventListener('click', () => {
  if (!mayDrop()) return;
  originalLines = new Map();
  openText(['         2', '     0.000     0.000     1 1 1', '     4.000     0.000     0 0 0', '         1',
    '    1    2     0.020    0.0002   2.1E+07', "''", '    2    2    -1.000', '    0    0     0.000', "''",
    '    0          0.000', ''].join('\n'), word('newFrame'), '');
});
$('generate').addEventListener('click', openGenerator);
$('generator').addEventListener('input', checkGenerator);
$('generator').addEventListener('change', checkGenerator);
$('generator').addEventListener('submit', acceptGenerator);
$('gen-cancel').addEventListener('click', () => $('generator-dialog').close());
// A file that holds a zero byte (an image, a PDF, a word processor's
// file, UTF-16 text) is no input.dat: it is not opened, so that it neither
// replaces the model nor goes into the browser's storage.
const openFile = async (file) => {
  if (!file) return;
  const bytes = new Uint8Array(await file.arrayBuffer());
  notices = notices.filter((n) => n.kind !== 'not-text');
  if (bytes.includes(0)) {
    notices.push({ kind: 'not-text', fileName: file.name });
    showNotices();
    return;
  }
  showNotices();
  if (!mayDrop()) return;
  // A model file: a .json file, or any text that begins as a JSON object
  // (which no input.dat can).
  const text = utf8.decode(bytes);
  if (/\.json$/i.test(file.name) || isModelText(text)) return openModelText(text, file.name);
  openBytes(bytes, file.name);
};
$('open-file').addEventListener('click', () => $('file-chooser').click());
$('file-chooser').addEventListener('change', (e) => {
  openFile(e.target.files[0]);
  e.target.value = '';
});
let dragDepth = 0;
document.addEventListener('dragenter', (e) => { e.preventDefault(); ++dragDepth; $('drop-veil').hidden = false; });
document.addEventListener('dragleave', () => { if (--dragDepth <= 0) { dragDepth = 0; $('drop-veil').hidden = true; } });
document.addEventListener('dragover', (e) => e.preventDefault());
document.addEventListener('drop', (e) => {
  e.preventDefault();
  dragDepth = 0;
  $('drop-veil').hidden = true;
  openFile(e.dataTransfer?.files?.[0]);
});

$('undo').addEventListener('click', undo);
$('redo').addEventListener('click', redo);
document.addEventListener('keydown', (e) => {
  // In a dialog (the generator's, the section calculator's) the keys edit
  // its fields, not the model.
  if (!(e.ctrlKey || e.metaKey) || $('generator-dialog').open || $('section-dialog')?.open) return;
  const key = e.key.toLowerCase();
  if (key === 'z' && !e.shiftKey) { e.preventDefault(); undo(); }
  else if (key === 'y' || (key === 'z' && e.shiftKey)) { e.preventDefault(); redo(); }
});

$('save-input').addEventListener('click', () => {
  if (state.kind === 'model') return saveModelInputDat();
  download(inputBytes, 'input.dat', 'application/octet-stream');
  state.savedText = state.text;
  showOutcome('save');
  persistNow();
});
$('save-output').addEventListener('click', () => download(partBytes(Part.output), 'output.dat', 'application/octet-stream'));
$('save-json').addEventListener('click', () => download(state.kind === 'model' ? modelPartBytes(ModelPart.json) : partBytes(Part.json), 'results.json', 'application/json'));
$('save-report').addEventListener('click', () => download(state.kind === 'model' ? modelPartBytes(ModelPart.report) : partBytes(Part.report), 'report.html', 'text/html'));
$('save-svg').addEventListener('click', () => {
  const file = figureFile();
  if (file) download(new TextEncoder().encode(file.text), `${state.figure}.svg`, 'image/svg+xml');
});
$('save-png').addEventListener('click', savePng);
$('print').addEventListener('click', () => {
  preparePrint();
  window.print();
});
window.addEventListener('beforeprint', preparePrint);
window.addEventListener('afterprint', endPrint);
$('labels').addEventListener('change', (e) => {
  figureLabels = e.target.value;
  keeper.setSetting('labels', figureLabels);
  applyLanguage();
});
$('zoom-in').addEventListener('click', () => zoomBy(1 / 1.5));
$('zoom-out').addEventListener('click', () => zoomBy(1.5));
$('zoom-fit').addEventListener('click', () => zoomBy(0));
$('figure').addEventListener('wheel', zoomAtWheel, { passive: false });
$('figure').addEventListener('pointerdown', startPan);
$('units').addEventListener('change', (e) => {
  units = e.target.value;
  keeper.setSetting('units', units);
  applyLanguage();
});
$('language').addEventListener('change', (e) => {
  lang = e.target.value;
  keeper.setSetting('language', lang);
  applyLanguage();
});

for (const tab of document.querySelectorAll('[data-view]')) {
  tab.addEventListener('click', () => showView(tab.dataset.view));
}
const showView = (view) => {
  state.view = view;
  for (const tab of document.querySelectorAll('[data-view]')) tab.setAttribute('aria-selected', String(tab.dataset.view === view));
  $('tables-view').hidden = view !== 'tables';
  $('text-view').hidden = view !== 'text';
  if (view === 'text') {
    renderText();
    positionMark();
  }
};
for (const tab of document.querySelectorAll('[data-figure]')) {
  tab.addEventListener('click', () => {
    state.figure = tab.dataset.figure;
    updateFigureTabs();
    if (state.summary?.analysed) drawFigure();
  });
}
for (const tab of document.querySelectorAll('[data-result]')) {
  tab.addEventListener('click', () => {
    state.result = tab.dataset.result;
    if (state.summary?.analysed) showResults();
  });
}

const tablesView = $('tables-view');
tablesView.addEventListener('input', (e) => { if (e.target.matches('input') && !composing) tableInput(e.target); });
// Enter moves to the same field of the next row, as in a spreadsheet.
tablesView.addEventListener('keydown', (e) => {
  if (e.key !== 'Enter' || !e.target.matches('input[data-field]')) return;
  e.preventDefault();
  const fields = [...tablesView.querySelectorAll(`input[data-fields="${e.target.dataset.fields}"][data-field="${e.target.dataset.field}"]`)];
  const next = fields[fields.indexOf(e.target) + (e.shiftKey ? -1 : 1)];
  if (next) {
    next.focus();
    next.select();
  }
});
tablesView.addEventListener('click', (e) => {
  const add = e.target.closest('[data-add]');
  if (add) addRow(add.dataset.add);
  const remove = e.target.closest('[data-remove]');
  if (remove) removeRow(remove.dataset.remove, Number(remove.dataset.line));
  const duplicate = e.target.closest('[data-duplicate]');
  if (duplicate) duplicateRow(duplicate.dataset.duplicate, Number(duplicate.dataset.line));
  const fill = e.target.closest('[data-fill]');
  if (fill) {
    const field = tablesView.querySelector(`[data-key="${CSS.escape(lastFieldKey ?? '')}"]`);
    if (field?.closest('[data-section]')?.dataset.section === fill.dataset.fill) fillDown(field);
  }
});
// Fill down acts on the field last focused in the tables: its button
// keeps that field's focus, and Ctrl+D does it in the field.
let lastFieldKey = null;
tablesView.addEventListener('focusin', (e) => { if (e.target.matches('input[data-field]')) lastFieldKey = e.target.dataset.key; });
tablesView.addEventListener('mousedown', (e) => { if (e.target.closest('[data-fill]')) e.preventDefault(); });
tablesView.addEventListener('keydown', (e) => {
  if (!(e.ctrlKey || e.metaKey) || e.key.toLowerCase() !== 'd' || !e.target.matches('input[data-field]')) return;
  e.preventDefault();
  fillDown(e.target);
});
// A block of cells from a spreadsheet (tabs or more than one line) fills
// the fields from there; a single value is typed as usual.
tablesView.addEventListener('paste', (e) => {
  const text = e.clipboardData?.getData('text/plain') ?? '';
  if (!e.target.matches('input[data-field]') || !/[\t\n]/.test(text.replace(/\r?\n$/, ''))) return;
  e.preventDefault();
  pasteBlock(e.target, text);
});
// While an input method composes, its text is left alone; it is taken
// once composed.
let composing = false;
for (const target of [textArea, $('tables-view')]) {
  target.addEventListener('compositionstart', () => { composing = true; });
  target.addEventListener('compositionend', (e) => {
    composing = false;
    e.target.dispatchEvent(new Event('input', { bubbles: true }));
  });
}
textArea.addEventListener('input', () => {
  if (composing) return;
  // A model file's text is taken as it is typed: it has no columns.
  if (state.kind === 'model') {
    const at = textArea.value.slice(0, textArea.selectionStart).split('\n').length;
    setText(textArea.value, { group: `text:${at}`, from: 'text' });
    renderGutter();
    return;
  }
  keepAsTyped(textArea, recordsInAscii(textArea.value));
  const line = textArea.value.slice(0, textArea.selectionStart).split('\n').length;
  const text = takeTextEdit(textArea.value);
  if (text !== null) setText(text, { group: `text:${line}`, from: 'text' });
  renderGutter();
});
for (const event of ['keyup', 'click', 'focus', 'blur']) textArea.addEventListener(event, positionFieldBands);
textArea.addEventListener('scroll', () => {
  $('gutter').scrollTop = textArea.scrollTop;
  $('ruler').scrollLeft = textArea.scrollLeft;
  positionMark();
  positionFieldBands();
});
$('figure').addEventListener('pointermove', pointAt);

window.addEventListener('pagehide', () => { if (persistTimer) persistNow(); });

ruler();
const opening = keeper.opening();
const openExample = () => {
  const first = examples.find((x) => x.name === 'portal-frame') ?? examples[0];
  openBytes(Uint8Array.from(atob(first.input), (c) => c.charCodeAt(0)), `${first.name}/input.dat`);
};
for (const model of opening.others) notices.push({ kind: 'other', model });
if (opening.unkept) notices.push({ kind: 'unkept', fileName: opening.unkept.fileName, size: opening.unkept.size });
const startWith = (open) => {
  open();
  showView('tables');
  applyLanguage();
};
try {
  startWith(opening.model ? () => openKept(opening.model) : openExample);
} catch (error) {
  // Whatever a kept model does to the page, the page starts: with an
  // example, the kept model left as it is until this one is changed.
  if (!opening.model) throw error;
  notices.push({ kind: 'start-failed', reason: String(error?.message ?? error) });
  startWith(openExample);
}
state.started = true;
document.body.dataset.ready = 'true';
// When the first drawing reached the screen, from the start of the page's
// load (what `make bench-web` reports).
requestAnimationFrame(() => setTimeout(() => {
  document.body.dataset.firstDrawing = performance.now().toFixed(1);
}, 0));

// Each row of tabs is one stop of the Tab key (the chosen tab); the arrow
// keys, Home and End move among its tabs that can be chosen and choose the
// one they reach, as the ARIA tabs pattern has it.
const keepTabStops = () => {
  for (const list of document.querySelectorAll('[role="tablist"]')) {
    const tabs = [...list.querySelectorAll('[role="tab"]')];
    const chosen = tabs.find((t) => t.getAttribute('aria-selected') === 'true' && !t.disabled) ?? tabs.find((t) => !t.disabled);
    for (const tab of tabs) tab.tabIndex = tab === chosen ? 0 : -1;
  }
};
for (const list of document.querySelectorAll('[role="tablist"]')) {
  list.addEventListener('keydown', (e) => {
    const tabs = [...list.querySelectorAll('[role="tab"]')].filter((t) => !t.disabled);
    const at = tabs.indexOf(e.target);
    if (at < 0) return;
    const next = { ArrowRight: at + 1, ArrowLeft: at - 1, Home: 0, End: tabs.length - 1 }[e.key];
    if (next === undefined) return;
    e.preventDefault();
    const tab = tabs[(next + tabs.length) % tabs.length];
    tab.click();
    tab.focus();
  });
}
// (A run sets the save buttons' disabled again on every edit: only a
// change to a tab counts.)
new MutationObserver((records) => {
  if (records.some((r) => r.target.getAttribute?.('role') === 'tab')) keepTabStops();
}).observe(document.body, { subtree: true, attributes: true, attributeFilter: ['aria-selected', 'disabled'] });
keepTabStops();
