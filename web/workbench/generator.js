// The generator: a regular frame of bays and storeys made by the core from
// the few numbers of its dialog, and converted by the core to input.dat,
// which then replaces the model as one step that undo takes back. On a
// model file, and for a frame input.dat cannot hold, the frame is a model
// file.

// The dialog's fields as the core's generator parameters. A list (spans,
// heights) is its numbers separated by commas or spaces; full-width digits
// count as their ASCII forms. A field left empty is no number, so that the
// core names it, except a load, which is then none. The forces typed in the
// units shown go to the core in tf, the unit of input.dat; the beam load is
// typed downwards, the core's is along y. For a model file the forces stay
// in the units shown, which become the file's, and the beam load and the
// lateral forces are cases of their own.
const generatorParameters = (forModel = false) => {
  const typed = (id) => asciiForm($(id).value).trim();
  const number = (id) => (typed(id) === '' ? null : Number(typed(id)));
  const load = (id) => (typed(id) === '' ? 0 : Number(typed(id)));
  const list = (id) => typed(id).split(/[\s,、]+/).filter(Boolean).map(Number);
  // A force in tf as the tables put one typed in kN into its field (with
  // as many digits as it has room for), so that input.dat can hold it.
  const { factor } = shownUnits();
  const inTf = (value, fields, key) => {
    if (factor === 1 || forModel || !Number.isFinite(value)) return value;
    const text = realText(value / factor, Fields[fields].find((f) => f[0] === key)[2]);
    return text === null ? null : realValue(text);
  };
  const section = (name, kind) => ({
    name, A: number(`gen-${kind}-a`), I: number(`gen-${kind}-i`), E: inTf(number(`gen-${kind}-e`), 'member', 'e'),
  });
  return {
    bays: number('gen-bays'), storeys: number('gen-storeys'), spans: list('gen-spans'), heights: list('gen-heights'),
    base: $('gen-base').value, column: section('column', 'column'), beam: section('beam', 'beam'),
    beamLoad: inTf(-load('gen-beam-load'), 'memberLoad', 'w'), floorLoad: inTf(load('gen-floor-load'), 'nodalLoad', 'value'),
    oneCase: !forModel,
    ...(forModel ? { units: { force: factor === 1 ? 'tf' : 'kN', length: 'm' } } : {}),
  };
};

// The frame of the dialog as a model file's text, titled as the tables
// would title it, or why there is none.
const generatedModel = () => {
  const parameters = generatorParameters(true);
  const made = modelCall(core._WorkbenchGenerateFrame, JSON.stringify(parameters));
  if (made.status !== 0) return { refused: 'generatorRefused', reason: made.message };
  const model = JSON.parse(utf8.decode(made.bytes));
  model.title = word('generatedTitle', parameters.bays, parameters.storeys);
  return { modelText: modelText(model) };
};

// The frame of the dialog as input.dat's bytes, or why there is none: the
// core's message, and whether input.dat cannot hold the frame (too large)
// or the frame cannot be made.
// The model file's titles are left blank for the conversion: the core in the
// browser has no Shift_JIS encoder for a title of its own (the titles stored
// with the model, as bytes, it takes as they are); acceptGenerator titles the
// frame as the tables would.
const generatedInputDat = () => {
  if (state.kind === 'model') return generatedModel();
  const parameters = generatorParameters();
  const made = modelCall(core._WorkbenchGenerateFrame, JSON.stringify(parameters));
  if (made.status !== 0) return { refused: 'generatorRefused', reason: made.message };
  const model = JSON.parse(utf8.decode(made.bytes));
  model.title = '';
  model.legacy = { nodalLoadTitle: '20'.repeat(30), memberLoadTitle: '20'.repeat(30) };
  const converted = modelCall(core._WorkbenchModelToInputDat, JSON.stringify(model));
  if (converted.status === 4) return { ...generatedModel(), note: 'generatorAsModel', reason: converted.message.trim() };
  if (converted.status !== 0) return { refused: 'generatorRefused', reason: converted.message };
  return { bytes: converted.bytes, title: word('generatedTitle', parameters.bays, parameters.storeys) };
};

// Says in the dialog, as its fields change, why OK would not make the
// frame, and holds OK back until it would: what it checked.
const checkGenerator = () => {
  const made = generatedInputDat();
  const note = $('gen-reason');
  const said = made.refused ?? made.note;
  note.hidden = !said;
  note.textContent = said ? `${word(said)}\n${made.reason}` : '';
  $('gen-ok').disabled = !!made.refused;
  return made;
};

const openGenerator = () => {
  const shown = shownUnits();
  for (const e of $('generator-dialog').querySelectorAll('[data-unit-word]')) e.textContent = word(e.dataset.unitWord, shown);
  checkGenerator();
  $('generator-dialog').showModal();
  $('gen-bays').select();
};

// OK: the generated input.dat replaces the model, one step of the history.
// The bytes of the lines of the model replaced stay known, so that undo
// brings back a model that saves as it did.
const acceptGenerator = (e) => {
  const made = checkGenerator();
  if (made.refused) {
    e.preventDefault();
    return;
  }
  if (made.modelText !== undefined) {
    // A model file replaces a model file as one step; an input.dat gives
    // way to a new document, the model file.
    if (state.kind === 'model') setText(made.modelText);
    else if (mayDrop()) openModelText(made.modelText, word('generatedModelName'), '');
    return;
  }
  const before = originalLines;
  const lines = decodeFile(made.bytes).split('\n');
  for (const [line, bytes] of before) if (!originalLines.has(line)) originalLines.set(line, bytes);
  const titleAt = layoutOf(lines).nodalTitleLine;
  if (titleAt !== undefined && canEncode(made.title) && byteLength(made.title) <= 30) lines[titleAt] = titleLine(made.title);
  setText(lines.join('\n'));
};
