// The model as the text of input.dat, under a column ruler.

const textArea = $('input-text');
let heldLine = -1;  // the line whose edit is not taken yet (0-based), or -1
const renderText = () => {
  if (textArea.value !== state.text) {
    textArea.value = state.text;
    if (heldLine >= 0) {
      heldLine = -1;
      showOverflow([]);
    }
  }
  renderGutter();
};
// An element placed at its columns (style set through the object model: the
// page's policy admits no style attribute).
const atColumns = (tag, attributes, from, width, text) => {
  const e = element(tag, attributes, text);
  e.style.left = `${from}ch`;
  if (width) e.style.width = `${width}ch`;
  return e;
};
// The line numbers of the text on show (which may hold lines not yet taken).
const renderGutter = () => {
  const text = textArea.value;
  const count = text.split('\n').length - (text.endsWith('\n') ? 1 : 0);
  const numbers = [];
  for (let k = 1; k <= Math.max(count, 1); ++k) numbers.push(String(k).padStart(3, ' '));
  $('gutter').textContent = numbers.join('\n') + '\n';
};
const lineHeight = () => parseFloat(getComputedStyle(textArea).lineHeight) || 18;
const markText = (refusal) => {
  const mark = $('line-mark');
  const note = $('line-message');
  if (!refusal || !refusal.line) {
    mark.hidden = true;
    note.hidden = true;
    return;
  }
  let line = refusal.line;
  const s = state.summary;
  if (s.unstable && s.unstableNode) {
    const layout = layoutOf(currentLines());
    if (layout.nodes[s.unstableNode - 1] !== undefined) line = layout.nodes[s.unstableNode - 1] + 1;
  }
  mark.hidden = false;
  mark.dataset.line = String(line);
  positionMark();
  note.hidden = false;
  note.replaceChildren(...refusalText(refusal, `${word('line')} ${line}: `));
};
const positionMark = () => {
  const mark = $('line-mark');
  if (mark.hidden) return;
  const line = Number(mark.dataset.line);
  const padding = parseFloat(getComputedStyle(textArea).paddingTop) || 0;
  mark.style.top = `${padding + (line - 1) * lineHeight() - textArea.scrollTop}px`;
  mark.style.height = `${lineHeight()}px`;
};
const ruler = () => {
  let tens = '';
  let ones = '';
  for (let c = 1; c <= 80; ++c) {
    tens += c % 10 === 0 ? String((c / 10) % 10) : ' ';
    ones += String(c % 10);
  }
  $('ruler').textContent = `${tens}\n${ones}`;
};

// The fixed columns of line k of the model's text, or null for a line
// without them (a title, a line past the model, a line with commas, which
// end fields wherever they stand).
const fieldsOfLine = (layout, lines, k) => {
  if (lines[k] === undefined || lines[k].includes(',')) return null;
  if (k === layout.nodeCountLine || k === layout.memberCountLine) return Fields.count;
  if (layout.nodes.includes(k)) return Fields.node;
  if (layout.members.includes(k)) return Fields.member;
  if (layout.nodalLoads.includes(k) || k === layout.nodalEndLine) return Fields.nodalLoad;
  if (layout.memberLoads.includes(k) || k === layout.memberEndLine) return Fields.memberLoad;
  return null;
};
const fieldAt = (fields, column) => fields.findIndex(([, from, width]) => column >= from && column < from + width);

// The columns (0-based) of the edited line whose characters the edit took
// out of their field: a character pushed from one field into another or out
// of every field, and one typed so that its number runs on past its field.
// The line before is the model's; only the edited part and what it moved
// are looked at.
const fieldOverflow = (before, after, fields) => {
  let p = 0;
  while (p < before.length && p < after.length && before[p] === after[p]) ++p;
  let s = 0;
  while (s < before.length - p && s < after.length - p && before[before.length - 1 - s] === after[after.length - 1 - s]) ++s;
  const shift = after.length - before.length;
  const end = shift === 0 ? after.length - s : after.length;
  const marks = [];
  for (let c = p; c < end; ++c) {
    if (after[c] === ' ') continue;
    const field = fieldAt(fields, c);
    const moved = c >= after.length - s && shift !== 0;
    const was = moved ? fieldAt(fields, c - shift) : field;
    let run = c;
    while (run > 0 && after[run - 1] !== ' ') --run;
    if ((moved && was >= 0 && was !== field) || fieldAt(fields, run) !== field) marks.push(c);
  }
  return marks;
};

// The edited text when it can be taken, else null, with the characters that
// would leave their field marked on their line until they fit again.
const takeTextEdit = (text) => {
  const lines = text.split('\n');
  const model = currentLines();
  if (lines.length && lines[lines.length - 1] === '') lines.pop();
  let marks = [];
  heldLine = -1;
  if (lines.length === model.length) {
    const changed = lines.flatMap((line, k) => (line !== model[k] ? [k] : []));
    const fields = changed.length === 1 ? fieldsOfLine(layoutOf(model), model, changed[0]) : null;
    if (fields) {
      marks = fieldOverflow(model[changed[0]], lines[changed[0]], fields);
      if (marks.length) heldLine = changed[0];
    }
  }
  showOverflow(marks);
  return marks.length ? null : text;
};
const showOverflow = (marks) => {
  const box = $('field-marks');
  const line = heldLine >= 0 ? textArea.value.split('\n')[heldLine] : '';
  box.replaceChildren(...marks.map((c) => atColumns('span', { class: 'overflow', 'data-column': c + 1 }, c, 0, line[c])));
  box.hidden = !marks.length;
  box.dataset.line = String(heldLine + 1);
  const note = $('field-note');
  note.hidden = !marks.length;
  if (marks.length) note.textContent = `${word('line')} ${heldLine + 1}: ${word('outsideField', marks.map((c) => c + 1))}`;
  positionFieldBands();
};

// The fields of the line the caret is on, as bands under the text.
const positionFieldBands = () => {
  const bands = $('field-bands');
  const marks = $('field-marks');
  const caretLine = textArea.value.slice(0, textArea.selectionStart).split('\n').length - 1;
  const model = currentLines();
  const fields = document.activeElement === textArea && state.kind === 'inputDat' ? fieldsOfLine(layoutOf(model), model, caretLine) : null;
  const padding = parseFloat(getComputedStyle(textArea).paddingTop) || 0;
  const top = (line) => `${padding + line * lineHeight() - textArea.scrollTop}px`;
  bands.hidden = !fields;
  if (fields) {
    bands.replaceChildren(...fields.map(([key, from, width]) => atColumns('span', { class: 'band', 'data-field': key }, from, width)));
    bands.style.top = top(caretLine);
    bands.dataset.line = String(caretLine + 1);
  }
  if (!marks.hidden) marks.style.top = top(Number(marks.dataset.line) - 1);
  for (const e of [bands, marks]) {
    e.style.height = `${lineHeight()}px`;
    e.style.transform = `translateX(${-textArea.scrollLeft}px)`;
  }
};
