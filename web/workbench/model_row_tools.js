// The model tables' row tools, as the input.dat tables have them: a row
// duplicated below itself (⊞), fill down (⇣ in a table's heading or
// Ctrl+D: the focused field's value into the same field of every row below
// it), and a block pasted from a spreadsheet into a field (right and down,
// rows added as needed). Each is one change of the model, so one step of
// the history.

// A field's row: the list it is an item of (a path), its index there, and
// the field's path within the item ('support', 'u', 'spring').
const rowOfField = (path) => {
  const at = path.findLastIndex((k) => typeof k === 'number');
  return at < 0 ? null : { list: path.slice(0, at), index: path[at], within: path.slice(at + 1) };
};

// A copy of a name not yet taken in the list: "S1-2", "S1-3", ...
const copiedName = (items, name) => {
  const taken = new Set((items ?? []).map((x) => x?.name));
  let k = 2;
  while (taken.has(`${name}-${k}`)) ++k;
  return `${name}-${k}`;
};

// Item k of the list copied below it. Numbers that refer to the nodes or
// members after it move up by one, so that they name the same ones; a
// named item's copy gets a name of its own.
const duplicateModelRow = (listPath, k) => {
  editModel((model) => {
    const items = valueAt(model, listPath);
    if (!Array.isArray(items) || !items[k] || typeof items[k] !== 'object') return;
    const copy = structuredClone(items[k]);
    if (typeof copy.name === 'string') copy.name = copiedName(items, copy.name);
    const after = k + 1;
    const moveUp = (list, key) => (list ?? []).forEach((x) => { if (x && x[key] > after) x[key] += 1; });
    if (listPath.length === 1 && listPath[0] === 'nodes') {
      for (const m of model.members ?? []) for (const end of ['i', 'j']) if (m && m[end] > after) m[end] += 1;
      for (const c of model.loadCases ?? []) { moveUp(c?.nodalLoads, 'node'); moveUp(c?.settlements, 'node'); }
    } else if (listPath.length === 1 && listPath[0] === 'members') {
      for (const c of model.loadCases ?? []) { moveUp(c?.memberLoads, 'member'); moveUp(c?.temperatureLoads, 'member'); }
    }
    items.splice(after, 0, copy);
  });
  renderModelTables();
  const first = $('tables-view').querySelector(`tr[data-place="${placeOf([...listPath, k + 1])}"] input.model-field`);
  first?.focus();
};

// The text fields of a row, its line under it included, in the order
// they are shown.
const rowFields = (input) => {
  const tr = input.closest('tr');
  const below = tr?.dataset.below ? tr : tr?.nextElementSibling?.dataset.below === tr?.dataset.place ? tr.nextElementSibling : null;
  const top = tr?.dataset.below ? tr.previousElementSibling : tr;
  return [...(top?.querySelectorAll('input.model-field') ?? []), ...(below?.querySelectorAll('input.model-field') ?? [])];
};

// A cell's text read as a field of that type reads it: { value } (undefined
// takes an optional value out), or { reason }.
const readAs = (type, text) => {
  if (type === 'text' || type === 'name') return { value: text };
  const typed = asciiForm(text).trim();
  if (typed === '' && type === 'optional') return { value: undefined };
  const value = Number(typed);
  if (typed === '' || !Number.isFinite(value)) return { reason: word('notReal') };
  if (type === 'integer' && !Number.isInteger(value)) return { reason: word('notInteger') };
  return { value };
};

// The focused field's value into the same field of every row below it in
// its table (names excepted: two rows of one name are refused).
const fillDownModel = (input) => {
  const row = rowOfField(pathOf(input));
  if (!row || input.dataset.type === 'name' || input.classList.contains('invalid')) return;
  editModel((model) => {
    const value = valueAt(model, pathOf(input));
    const items = valueAt(model, row.list);
    for (let k = row.index + 1; k < (items?.length ?? 0); ++k) {
      if (items[k] && typeof items[k] === 'object') setAt(model, [...row.list, k, ...row.within], value);
    }
  });
  renderModelTables();
};

// A block of cells (tab-separated, a line a row) pasted into a field: the
// cells fill that field and the row's fields after it, row after row,
// with rows added below the last as + Add makes them; empty cells and
// cells beyond the row's last field are left out. Each cell is read as its
// field reads a value; one it cannot take is refused at the field with
// its row and column, and nothing is pasted.
const pasteModelBlock = (input, text) => {
  const row = rowOfField(pathOf(input));
  if (!row) return;
  const fields = rowFields(input);
  const columns = fields.slice(fields.indexOf(input)).map((f) => ({ within: rowOfField(pathOf(f)).within, type: f.dataset.type }));
  const block = text.replace(/\r\n?/g, '\n').replace(/\n$/, '').split('\n').map((line) => line.split('\t'));
  const edits = [];
  for (const [r, cells] of block.entries()) {
    for (const [c, cell] of cells.entries()) {
      const column = columns[c];
      if (!column || cell.trim() === '') continue;
      const read = readAs(column.type, cell);
      if (read.reason) return refuseAt(input, word('pasteCell', r + 1, column.within.join('.'), read.reason));
      edits.push([row.index + r, column.within, read.value]);
    }
  }
  refuseAt(input, null);
  editModel((model) => {
    for (const [k, within, value] of edits) {
      let items = valueAt(model, row.list);
      if (!Array.isArray(items)) { setAt(model, row.list, []); items = valueAt(model, row.list); }
      while (items.length <= k) items.push(newItem(model, row.list));
      setAt(model, [...row.list, k, ...within], value);
    }
  });
  renderModelTables();
};

// Their buttons, added to the tables each time they are drawn: ⊞ beside
// each row's ×, ⇣ in the heading of each table of rows.
const addModelRowTools = () => {
  const view = $('tables-view');
  for (const remove of view.querySelectorAll('tr[data-place] [data-model-remove]')) {
    const path = JSON.parse(remove.dataset.modelRemove);
    const row = rowOfField(path.concat('x'));
    if (!row) continue;
    remove.before(element('button', { type: 'button', class: 'duplicate', 'data-model-duplicate': JSON.stringify(path),
      title: word('duplicate'), 'aria-label': `${word('duplicate')} ${row.index + 1}` }, '⊞'));
  }
  for (const add of view.querySelectorAll('h3 [data-model-add]')) {
    if (JSON.parse(add.dataset.modelAdd).length === 1 && add.closest('[data-section]')?.dataset.section === 'loadCases') continue;
    add.after(element('button', { type: 'button', class: 'fill-down', 'data-model-fill': add.dataset.modelAdd,
      title: word('fillDown'), 'aria-label': word('fillDown') }, '⇣'));
  }
};

// The field last focused in the tables, for ⇣ (its button keeps the focus
// where it was).
let lastModelField = null;
tablesOfModel.addEventListener('focusin', (e) => { if (e.target.matches('input.model-field')) lastModelField = e.target.dataset.key; });
tablesOfModel.addEventListener('mousedown', (e) => { if (e.target.closest('[data-model-fill]')) e.preventDefault(); });
tablesOfModel.addEventListener('click', (e) => {
  if (state.kind !== 'model') return;
  const duplicate = e.target.closest('[data-model-duplicate]');
  if (duplicate) {
    const path = JSON.parse(duplicate.dataset.modelDuplicate);
    duplicateModelRow(path.slice(0, -1), path[path.length - 1]);
  }
  const fill = e.target.closest('[data-model-fill]');
  if (fill) {
    const field = tablesOfModel.querySelector(`[data-key="${CSS.escape(lastModelField ?? '')}"]`);
    const list = rowOfField(field ? pathOf(field) : [])?.list;
    if (field && JSON.stringify(list) === fill.dataset.modelFill) fillDownModel(field);
  }
});
tablesOfModel.addEventListener('keydown', (e) => {
  if (state.kind !== 'model' || !(e.ctrlKey || e.metaKey) || e.key.toLowerCase() !== 'd' || !e.target.matches('input.model-field')) return;
  e.preventDefault();
  fillDownModel(e.target);
});
// A block of cells (tabs or more than one line) fills the fields from
// there; a single value is typed as usual.
tablesOfModel.addEventListener('paste', (e) => {
  const text = e.clipboardData?.getData('text/plain') ?? '';
  if (state.kind !== 'model' || !e.target.matches('input.model-field') || !/[\t\n]/.test(text.replace(/\r?\n$/, ''))) return;
  e.preventDefault();
  pasteModelBlock(e.target, text);
});
