// The model as tables: one row per record, each field in its columns.

const sections = [
  { key: 'nodes', lines: 'nodes', fields: 'node', countLine: 'nodeCountLine', number: true,
    columns: [['x', 'x (m)'], ['y', 'y (m)'], ['fu', 'fixU'], ['fv', 'fixV'], ['fr', 'fixR']],
    hint: 'restraintHint', hinted: ['fu', 'fv', 'fr'] },
  { key: 'members', lines: 'members', fields: 'member', countLine: 'memberCountLine', number: true,
    columns: [['i', 'i'], ['j', 'j'], ['a', 'area'], ['ii', 'inertia'], ['e', 'modulus']] },
  { key: 'nodalLoads', lines: 'nodalLoads', fields: 'nodalLoad', endLine: 'nodalEndLine',
    columns: [['node', 'node'], ['dir', 'direction'], ['value', 'value']],
    hint: 'directionHint', hinted: ['dir'] },
  { key: 'memberLoads', lines: 'memberLoads', fields: 'memberLoad', endLine: 'memberEndLine',
    columns: [['member', 'member'], ['w', 'w']] },
];

const currentLines = () => {
  const lines = state.text.split('\n');
  if (lines.length && lines[lines.length - 1] === '') lines.pop();
  return lines;
};
const joinLines = (lines) => lines.join('\n') + '\n';

const renderTables = (layout, lines, refusal) => {
  const view = $('tables-view');
  const focused = document.activeElement;
  const focusKey = focused && view.contains(focused) ? focused.dataset.key : null;
  view.replaceChildren();

  const titles = element('section', { class: 'table-section' });
  titles.append(element('h3', {}, word('titles')));
  for (const [lineKey, label] of [['nodalTitleLine', 'nodalTitle'], ['memberTitleLine', 'memberTitle']]) {
    const k = layout[lineKey];
    const row = element('label', { class: 'title-row' });
    row.append(element('span', {}, word(label)));
    const input = element('input', { type: 'text', 'data-line': k, 'data-kind': 'title',
      'data-key': lineKey, disabled: k === undefined, value: k === undefined ? '' : parseTitle(lines[k]) });
    row.append(input);
    titles.append(row);
  }
  view.append(titles);

  for (const section of sections) {
    const block = element('section', { class: 'table-section', 'data-section': section.key });
    const heading = element('h3', {}, word(section.key));
    const add = element('button', { type: 'button', class: 'add', 'data-add': section.key,
      disabled: !layout.complete && !(section.key === 'nodes' && layout.nodeCountLine !== undefined) }, '+ ' + word('add'));
    const fill = element('button', { type: 'button', class: 'fill-down', 'data-fill': section.key,
      disabled: !layout.complete, title: word('fillDown'), 'aria-label': word('fillDown') }, '⇣');
    heading.append(add, fill);
    block.append(heading);
    // What the codes mean, beside their table and on their fields.
    if (section.hint) block.append(element('p', { class: 'hint', 'data-hint': section.hint }, `${section.hinted.map((c) => word(section.columns.find(([key]) => key === c)[1])).join(', ')}: ${word(section.hint)}`));
    const table = element('table', { class: 'model-table' });
    const head = element('tr');
    head.append(element('th', {}, '#'));
    const shown = shownUnits();
    for (const [, label] of section.columns) head.append(element('th', {}, word(label, shown)));
    head.append(element('th'));
    table.append(head);
    const rows = layout[section.lines].map((k, index) => {
      const tr = element('tr', { 'data-line': k });
      tr.append(element('td', { class: 'number' }, String(index + 1)));
      for (const [key] of section.columns) {
        const field = Fields[section.fields].find((f) => f[0] === key);
        const td = element('td');
        td.append(element('input', { type: 'text', inputmode: field[3] === 'I' ? 'numeric' : 'decimal',
          class: `field field-${field[3]}`, size: field[2], 'data-line': k, 'data-field': key,
          'data-fields': section.fields, 'data-key': `${k}:${key}`, value: shownField(lines[k], field, shown),
          'aria-label': `${word(section.key)} ${index + 1} ${key}`,
          title: section.hinted?.includes(key) ? word(section.hint) : undefined }));
        tr.append(td);
      }
      const td = element('td', { class: 'row-tools' });
      td.append(element('button', { type: 'button', class: 'duplicate', 'data-duplicate': section.key,
        'data-line': k, disabled: !layout.complete, title: word('duplicate'), 'aria-label': `${word('duplicate')} ${index + 1}` }, '⊞'));
      td.append(element('button', { type: 'button', class: 'remove', 'data-remove': section.key,
        'data-line': k, title: word('remove'), 'aria-label': word('remove') }, '×'));
      tr.append(td);
      return tr;
    });
    appendRowBlocks(block, table, rows);  // page.js
    view.append(block);
  }
  if (!layout.complete) {
    view.append(element('p', { class: 'unreadable' }, `${word('line')} ${layout.stop + 1}: ${word('unreadable')}`));
  }
  markTables(layout, refusal);
  if (focusKey) view.querySelector(`[data-key="${CSS.escape(focusKey)}"]`)?.focus();
  tableHooks.rendered();
};
// What another part of the page does once the tables are made again (the
// canvas marks the row of what it has selected).
const tableHooks = { rendered: () => {} };

// The refusal beside the row of its line.
const markTables = (layout, refusal) => {
  const view = $('tables-view');
  for (const e of view.querySelectorAll('.refusal-row')) e.remove();
  for (const e of view.querySelectorAll('.refused')) e.classList.remove('refused');
  if (!refusal || !refusal.line) return;
  let k = refusal.line - 1;
  const s = state.summary;
  if (s.unstable && s.unstableNode && layout.nodes[s.unstableNode - 1] !== undefined) k = layout.nodes[s.unstableNode - 1];
  const row = view.querySelector(`tr[data-line="${k}"]`) ||
    view.querySelector(`input[data-line="${k}"]`)?.closest('.title-row');
  if (!row) {
    // A line with no row of its own (a count, the end of a load list, a
    // line past the model): the message heads the tables.
    const note = element('p', { class: 'refusal-row' });
    note.append(...refusalText(refusal, `${word('line')} ${k + 1}: `));
    view.prepend(note);
    return;
  }
  row.classList.add('refused');
  const note = row.tagName === 'TR' ? element('tr', { class: 'refusal-row' }) : element('p', { class: 'refusal-row' });
  const cell = row.tagName === 'TR' ? element('td', { colspan: row.children.length }) : note;
  cell.append(...refusalText(refusal));
  if (row.tagName === 'TR') note.append(cell);
  row.after(note);
};

const tableInput = (input) => {
  const lines = currentLines();
  const k = Number(input.dataset.line);
  if (!(k >= 0 && k < lines.length)) return;
  let text;
  if (input.dataset.kind === 'title') {
    const t = input.value;
    if (!canEncode(t)) return refuseAt(input, word('notEncodable'));
    if (byteLength(t) > 30) return refuseAt(input, word('titleTooLong'));
    text = titleLine(t);
  } else {
    const field = Fields[input.dataset.fields].find((f) => f[0] === input.dataset.field);
    keepAsTyped(input, asciiForm(input.value));
    const checked = inputDatField(field, input.value);
    if (checked.reason) return refuseAt(input, checked.reason);
    if (checked.text === fieldText(lines[k], field)) return refuseAt(input, null);
    text = setField(lines[k], field, checked.text);
  }
  refuseAt(input, null);
  lines[k] = text;
  setText(joinLines(lines), { group: `table:${input.dataset.key}`, from: 'tables' });
};

// The fields that hold forces (E, nodal loads, member loads): input.dat
// has them in tf, the page shows them in its units.
const forceFields = new Set(['e', 'value', 'w']);
const inUnitsShown = (field, shown) => forceFields.has(field[0]) && shown.factor !== 1;
// A field's text as the tables show it: as in input.dat, or its value in the
// units shown, to six significant digits.
const shownField = (line, field, shown) => {
  const text = fieldText(line, field);
  if (!inUnitsShown(field, shown) || text === '') return text;
  const value = realValue(text) * shown.factor;
  if (Number.isNaN(value)) return text;
  return value === 0 ? '0.000' : realText(Number(value.toPrecision(6)), 12);
};
// What a field typed in the tables puts into input.dat: checked as the
// field holds it, and a force typed in kN as its value in tf, with as many
// digits as the field has room for (see realText).
const inputDatField = (field, typed) => {
  const checked = checkField(field, typed);
  const shown = shownUnits();
  if (checked.reason || checked.text === '' || !inUnitsShown(field, shown)) return checked;
  const text = realText(realValue(checked.text) / shown.factor, field[2]);
  return text === null ? { reason: word('tooLong', field[2]) } : { text };
};

// A field's text put back with its caret where it was (the ASCII form of a
// character is one character too).
const keepAsTyped = (input, text) => {
  if (input.value === text) return;
  const [start, end] = [input.selectionStart, input.selectionEnd];
  input.value = text;
  input.setSelectionRange(start, end);
};

// A value the field cannot hold stays in the field, marked, with the
// reason; the model keeps the last value that fitted.
const refuseAt = (input, reason) => {
  input.classList.toggle('invalid', !!reason);
  input.setCustomValidity(reason ?? '');
  let note = input.parentElement.querySelector('.field-reason');
  if (reason) {
    if (!note) {
      note = element('span', { class: 'field-reason', role: 'alert' });
      input.after(note);
    }
    note.textContent = reason;
  } else note?.remove();
};

// A new row is one the model can take as it is: a node beside the others
// (1 m beyond the one furthest in x, at the height of the last), held in
// all three freedoms until a member reaches it (a free node alone has no
// stiffness); a member from the last node but one to the last; a member
// load on the first member without one. The line of such a row of key.
const blankRow = (key, lines, layout) => ({
  nodes: () => {
    // The core's places of the nodes, or, for a model it refused, the
    // nodes' fields as planeframe reads them.
    const nodes = state.summary?.nodes ?? layout.nodes
      .map((k) => [realValue(fieldText(lines[k], Fields.node[0])), realValue(fieldText(lines[k], Fields.node[1]))])
      .filter(([nx, ny]) => Number.isFinite(nx) && Number.isFinite(ny));
    const x = nodes.length ? Math.max(...nodes.map(([nx]) => nx)) + 1 : 0;
    const y = nodes.length ? nodes[nodes.length - 1][1] : 0;
    const line = setField(setField('', Fields.node[0], coordinateText(x)), Fields.node[1], coordinateText(y));
    return `${line}     1 1 1`;
  },
  members: () => {
    const j = Math.max(layout.nodes.length, 2);
    return `${setField(setField('', Fields.member[0], String(j - 1)), Fields.member[1], String(j))}     0.020    0.0002   2.1E+07`;
  },
  nodalLoads: () => '    1    1     0.000',
  memberLoads: () => {
    const loaded = new Set(layout.memberLoads.map((k) => fieldInteger(lines[k], Fields.memberLoad[0])));
    let member = 1;
    while (loaded.has(member) && member < layout.members.length) ++member;
    return setField('', Fields.memberLoad[0], String(member)) + '          0.000';
  },
}[key]());

// Whether count more rows fit in the section's table: nodes and members
// up to 100 under their count line, loads before the end of their list.
const roomFor = (layout, section, count) => (section.countLine
  ? layout[section.countLine] !== undefined && layout[section.lines].length + count <= 100
  : layout[section.endLine] !== undefined);
// Inserts the rows added (their lines) into lines before the row index of
// the section (after the last at its length), with the count line that
// says how many; the line of the first. The caller checked roomFor.
const insertRows = (lines, layout, section, index, added) => {
  const rows = layout[section.lines];
  let insertAt;
  if (section.countLine) {
    const countAt = layout[section.countLine];
    insertAt = index < rows.length ? rows[index] : (rows.length ? rows[rows.length - 1] + 1 : countAt + 1);
    lines[countAt] = setField(lines[countAt], Fields.count[0], String(rows.length + added.length));
  } else {
    insertAt = index < rows.length ? rows[index] : layout[section.endLine];
  }
  lines.splice(insertAt, 0, ...added);
  return insertAt;
};
// Calls visit(number, line, field, fields) on every number in lines that
// refers to a row of key: a node's in the members and nodal loads, a
// member's in the member loads.
const eachReference = (lines, layout, key, visit) => {
  const referring = {
    nodes: [['member', ['i', 'j'], layout.members], ['nodalLoad', ['node'], layout.nodalLoads]],
    members: [['memberLoad', ['member'], layout.memberLoads]],
  }[key] ?? [];
  for (const [fields, keys, rows] of referring) {
    for (const row of rows) {
      for (const fieldKey of keys) {
        const field = Fields[fields].find((f) => f[0] === fieldKey);
        visit(fieldInteger(lines[row], field), row, field, fields);
      }
    }
  }
};

// The row's first field gets the focus.
const addRow = (key) => {
  const lines = currentLines();
  const layout = layoutOf(lines);
  const section = sections.find((s) => s.key === key);
  if (!roomFor(layout, section, 1)) return;
  const insertAt = insertRows(lines, layout, section, layout[section.lines].length, [blankRow(key, lines, layout)]);
  setText(joinLines(lines));
  const first = $('tables-view').querySelector(`input[data-line="${insertAt}"]`);
  if (first) {
    first.focus();
    first.select();
    first.scrollIntoView({ block: 'nearest' });
  }
};
// A copy of the row inserted below it, numbered next: the numbers that
// refer to the rows after it move up by one, so that they name the same
// nodes and members.
const duplicateRow = (key, k) => {
  const lines = currentLines();
  const layout = layoutOf(lines);
  const section = sections.find((s) => s.key === key);
  const index = layout[section.lines].indexOf(k);
  if (!layout.complete || index < 0 || !roomFor(layout, section, 1)) return;
  eachReference(lines, layout, key, (value, row, field) => {
    if (value > index + 1) lines[row] = setField(lines[row], field, String(value + 1));
  });
  insertRows(lines, layout, section, index + 1, [lines[k]]);
  setText(joinLines(lines));
};
// Fill down: the value of the field (an input of the tables) copied into
// the same field of every row below its row in its table.
const fillDown = (input) => {
  const lines = currentLines();
  const layout = layoutOf(lines);
  const section = sections.find((s) => s.fields === input?.dataset.fields);
  if (!section || !layout.complete) return;
  const rows = layout[section.lines];
  const k = Number(input.dataset.line);
  if (!rows.includes(k)) return;
  const field = Fields[section.fields].find((f) => f[0] === input.dataset.field);
  const text = fieldText(lines[k], field);
  for (const row of rows.slice(rows.indexOf(k) + 1)) lines[row] = setField(lines[row], field, text);
  setText(joinLines(lines));
};
// A block pasted from a spreadsheet (tab-separated cells, a line a row)
// into a field: its cells fill the fields from there right and down, new
// rows (as addRow makes them) added below the last as needed; cells beyond
// the last column and empty cells are left out. Every cell is checked as
// if typed first: one that its field cannot hold (or a block beyond the
// rows a table holds) is refused at the field with the reason, and
// nothing is pasted.
const pasteBlock = (input, text) => {
  const block = text.replace(/\r\n?/g, '\n').replace(/\n$/, '').split('\n').map((line) => line.split('\t'));
  const lines = currentLines();
  const layout = layoutOf(lines);
  const section = sections.find((s) => s.fields === input.dataset.fields);
  const rows = layout[section.lines];
  const index = rows.indexOf(Number(input.dataset.line));
  const column = section.columns.findIndex(([key]) => key === input.dataset.field);
  if (!layout.complete || index < 0) return;
  const extra = index + block.length - rows.length;
  if (extra > 0 && !roomFor(layout, section, extra)) return refuseAt(input, word('pasteBeyond', 100));
  const shown = shownUnits();
  const edits = [];
  for (const [r, cells] of block.entries()) {
    for (const [c, cell] of cells.entries()) {
      const [key, label] = section.columns[column + c] ?? [];
      if (!key || cell.trim() === '') continue;
      const field = Fields[section.fields].find((f) => f[0] === key);
      const checked = inputDatField(field, asciiForm(cell.trim()));
      if (checked.reason) return refuseAt(input, word('pasteCell', r + 1, word(label, shown), checked.reason));
      edits.push([index + r, field, checked.text]);
    }
  }
  refuseAt(input, null);
  if (extra > 0) {
    const added = [];
    for (let n = 0; n < extra; ++n) added.push(blankRow(section.key, lines, layout));
    insertRows(lines, layout, section, rows.length, added);
  }
  const rowsNow = layoutOf(lines)[section.lines];
  for (const [row, field, typed] of edits) lines[rowsNow[row]] = setField(lines[rowsNow[row]], field, typed);
  setText(joinLines(lines));
};
// A coordinate as a node's field holds it: three decimals, or as many
// significant digits as fit.
const coordinateText = (value) => {
  const fixed = value.toFixed(3);
  return fixed.length <= Fields.node[0][2] ? fixed : value.toPrecision(4);
};
// Removing a node or a member keeps the numbers consistent: the loads on
// it go with it, and every number that refers to a node or member after it
// moves down by one.
const removeRow = (key, k) => setText(joinLines(withoutRow(currentLines(), key, k)));
// The lines without row k (a line) of key's table, as removeRow leaves
// them; the lines as they were when k is no row of it.
const withoutRow = (lines, key, k) => {
  const layout = layoutOf(lines);
  const section = sections.find((s) => s.key === key);
  const index = layout[section.lines].indexOf(k);
  if (index < 0) return lines;
  const number = index + 1;
  const drop = new Set([k]);
  eachReference(lines, layout, key, (value, row, field, fields) => {
    // A member that ended at the removed node gets end 0, which
    // planeframe refuses beside its row, rather than another node.
    if (value === number && fields === 'member') lines[row] = setField(lines[row], field, '0');
    else if (value === number) drop.add(row);
    else if (value > number) lines[row] = setField(lines[row], field, String(value - 1));
  });
  if (section.countLine) {
    const countAt = layout[section.countLine];
    lines[countAt] = setField(lines[countAt], Fields.count[0], String(layout[section.lines].length - 1));
  }
  return lines.filter((_, row) => !drop.has(row));
};
