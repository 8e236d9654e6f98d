// The section calculator: a member's A and I from the shape of its section
// (a solid rectangle b × h, or an H section from its depth, flange width
// and thicknesses, in mm), computed by the core, and E from a material
// (steel, concrete, timber, the core's presets); the section named, kept
// for the page's session in a list to apply again, and applied to the
// member selected or to every member, each as one step of the history.

const sectionWords = {
  en: {
    sectionButton: 'Section…', sectionHeading: 'A section from its shape', sectionShape: 'Shape',
    shapeRectangle: 'rectangle b × h', shapeH: 'H section D × B × tw × tf',
    rectangleWidth: 'b, width (mm)', rectangleDepth: 'h, depth (mm)', hDepth: 'D, depth (mm)',
    hWidth: 'B, flange width (mm)', hWeb: 'tw, web thickness (mm)', hFlange: 'tf, flange thickness (mm)',
    material: 'Material', steel: 'steel', concrete: 'concrete', timber: 'timber', sectionName: 'Name',
    namedSections: 'Sections named so far', noNamedSection: '(none yet)',
    applyToMember: (m) => `Apply to member ${m}`, applyToAll: 'Apply to every member',
    noSection: 'These dimensions make no section: every one above 0, the flanges thinner than half the depth, the web no wider than the flanges.',
  },
  ja: {
    sectionButton: '断面…', sectionHeading: '形状から断面を求める', sectionShape: '形状',
    shapeRectangle: '長方形 b × h', shapeH: 'H 形鋼 D × B × tw × tf',
    rectangleWidth: 'b, 幅 (mm)', rectangleDepth: 'h, せい (mm)', hDepth: 'D, せい (mm)',
    hWidth: 'B, フランジ幅 (mm)', hWeb: 'tw, ウェブ厚 (mm)', hFlange: 'tf, フランジ厚 (mm)',
    material: '材料', steel: '鋼', concrete: 'コンクリート', timber: '木材', sectionName: '名前',
    namedSections: 'これまでに名付けた断面', noNamedSection: '(まだありません)',
    applyToMember: (m) => `部材 ${m} に設定`, applyToAll: 'すべての部材に設定',
    noSection: 'この寸法では断面になりません: どれも 0 より大きく、フランジ厚はせいの半分未満、ウェブ厚はフランジ幅以下です。',
  },
};
for (const language of Object.keys(sectionWords)) Object.assign(WORDS[language], sectionWords[language]);

const materialsPart = 17;  // the core's MaterialsPart
const materials = JSON.parse(partText(materialsPart));
// The sections named in this session: { name, area, inertia, modulus } (m², m⁴, tf/m²).
const namedSections = [];

const sectionDialog = element('dialog', { id: 'section-dialog', 'aria-labelledby': 'section-heading' });
{
  const field = (id, wordKey, value) => {
    const label = element('label', { for: id, 'data-word': wordKey }, word(wordKey));
    return [label, element('input', { id, type: 'text', inputmode: 'decimal', value, size: 8 })];
  };
  const shape = element('select', { id: 'section-shape' });
  shape.append(element('option', { value: 'rectangle', 'data-word': 'shapeRectangle' }, word('shapeRectangle')),
    element('option', { value: 'h', 'data-word': 'shapeH' }, word('shapeH')));
  const material = element('select', { id: 'section-material' });
  for (const m of materials) material.append(element('option', { value: m.name, 'data-word': m.name }, word(m.name)));
  const named = element('select', { id: 'section-named' });
  const grid = (...children) => { const g = element('div', { class: 'generator-grid' }); g.append(...children); return g; };
  const rectangle = grid(...field('section-b', 'rectangleWidth', '300'), ...field('section-h', 'rectangleDepth', '600'));
  rectangle.id = 'section-rectangle';
  const h = grid(...field('section-d', 'hDepth', '400'), ...field('section-bf', 'hWidth', '200'),
    ...field('section-tw', 'hWeb', '8'), ...field('section-tf', 'hFlange', '13'));
  h.id = 'section-h-fields';
  const form = element('form', { method: 'dialog' });
  const actions = element('div', { class: 'generator-actions' });
  actions.append(element('button', { type: 'button', id: 'section-apply' }),
    element('button', { type: 'button', id: 'section-apply-all', 'data-word': 'applyToAll' }, word('applyToAll')),
    element('button', { type: 'button', id: 'section-cancel', 'data-word': 'cancel' }, word('cancel')));
  form.append(element('h2', { id: 'section-heading', 'data-word': 'sectionHeading' }, word('sectionHeading')),
    grid(element('label', { for: 'section-named', 'data-word': 'namedSections' }, word('namedSections')), named),
    grid(element('label', { for: 'section-shape', 'data-word': 'sectionShape' }, word('sectionShape')), shape),
    rectangle, h,
    grid(element('label', { for: 'section-material', 'data-word': 'material' }, word('material')), material,
      element('label', { for: 'section-name', 'data-word': 'sectionName' }, word('sectionName')),
      element('input', { id: 'section-name', type: 'text', size: 14 })),
    element('p', { class: 'section-values', id: 'section-values', 'aria-live': 'polite' }),
    element('p', { class: 'generator-reason', id: 'section-reason', role: 'alert', hidden: true }),
    actions);
  sectionDialog.append(form);
  document.body.append(sectionDialog);
}

// The dialog's section, or null when its dimensions make none: A and I by
// the core from the dimensions in m, E the material's.
const sectionOfDialog = () => {
  const mm = (id) => {
    const text = asciiForm($(id).value).trim();
    return text === '' ? NaN : Number(text) / 1000;
  };
  const rectangle = $('section-shape').value === 'rectangle';
  const at = rectangle ? core._WorkbenchSectionProperties(0, mm('section-b'), mm('section-h'), 0, 0)
    : core._WorkbenchSectionProperties(1, mm('section-d'), mm('section-bf'), mm('section-tw'), mm('section-tf'));
  if (!at) return null;
  const [area, inertia] = core.HEAPF64.subarray(at / 8, at / 8 + 2);
  const modulus = materials.find((m) => m.name === $('section-material').value).modulus;
  return { area, inertia, modulus };
};
// The name the dimensions give, until one is typed.
let sectionNameTyped = false;
const dimensionsName = () => {
  const v = (id) => asciiForm($(id).value).trim();
  return $('section-shape').value === 'rectangle' ? `${v('section-b')}×${v('section-h')}`
    : `H-${v('section-d')}×${v('section-bf')}×${v('section-tw')}×${v('section-tf')}`;
};
// A section as a member's fields hold it, each with a blank before it so
// that the line reads as columns: A and I to the digits that fit, E in
// the exponent form of the examples (2.1E+07).
const sectionInputDat = (section) => {
  const room = (k) => Fields.member[k][2] - 1;
  return { area: realText(section.area, room(2)), inertia: realText(section.inertia, room(3)),
    modulus: exponentText(section.modulus, room(4)) };
};
const exponentText = (value, width) => {
  for (let digits = 15; digits >= 2; --digits) {
    const [mantissa, exponent] = value.toExponential(digits - 1).split('e');
    const shortest = mantissa.replace(/0+$/, '').replace(/\.$/, '.0');
    const text = `${shortest}E${exponent[0]}${exponent.slice(1).padStart(2, '0')}`;
    if (text.length <= width) return text;
  }
  return realText(value, width);
};
const showSection = () => {
  const rectangle = $('section-shape').value === 'rectangle';
  $('section-rectangle').hidden = !rectangle;
  $('section-h-fields').hidden = rectangle;
  if (!sectionNameTyped) $('section-name').value = dimensionsName();
  const section = sectionOfDialog();
  $('section-reason').hidden = !!section;
  $('section-reason').textContent = section ? '' : word('noSection');
  const member = canvas.selection?.member;
  $('section-apply').hidden = !member;
  $('section-apply').textContent = member ? word('applyToMember', member) : '';
  $('section-apply').disabled = $('section-apply-all').disabled = !section;
  if (!section) return $('section-values').replaceChildren();
  // As the member's fields will hold them (E in the units shown).
  const fields = sectionInputDat(section);
  const shown = shownUnits();
  $('section-values').textContent = `A = ${fields.area} m² · I = ${fields.inertia} m⁴ · ` +
    `E = ${shownField(setField('', Fields.member[4], fields.modulus), Fields.member[4], shown)} ${shown.stress}`;
};
const showNamedSections = () => {
  const named = $('section-named');
  named.replaceChildren(element('option', { value: '' }, namedSections.length ? '—' : word('noNamedSection')));
  namedSections.forEach((s, k) => named.append(element('option', { value: String(k) }, s.name)));
};
const openSectionCalculator = () => {
  sectionNameTyped = false;
  for (const e of sectionDialog.querySelectorAll('[data-word]')) e.textContent = word(e.dataset.word);
  showNamedSections();
  showSection();
  sectionDialog.showModal();
  $('section-shape').focus();
};
// Applies the section to the members (numbers) in one step, and names it.
const applySection = (members) => {
  const section = sectionOfDialog();
  if (!section) return;
  const name = $('section-name').value.trim() || dimensionsName();
  const kept = namedSections.findIndex((s) => s.name === name);
  if (kept >= 0) namedSections.splice(kept, 1);
  namedSections.push({ name, ...section });
  drawingDocument.setMemberSection(members, sectionInputDat(section));
  sectionDialog.close();
};
sectionDialog.addEventListener('input', (e) => {
  if (e.target.id === 'section-name') sectionNameTyped = e.target.value.trim() !== '';
  showSection();
});
sectionDialog.addEventListener('change', (e) => {
  if (e.target.id !== 'section-named' || e.target.value === '') return showSection();
  // A section named before: its values applied as they were.
  const s = namedSections[Number(e.target.value)];
  const member = canvas.selection?.member;
  const members = member ? [member] : drawingDocument.members().map((_, k) => k + 1);
  drawingDocument.setMemberSection(members, sectionInputDat(s));
  sectionDialog.close();
});
$('section-apply').addEventListener('click', () => applySection([canvas.selection.member]));
$('section-apply-all').addEventListener('click', () => applySection(drawingDocument.members().map((_, k) => k + 1)));
$('section-cancel').addEventListener('click', () => sectionDialog.close());

// Opened from the members' table and from the canvas's toolbar.
const sectionButton = () => element('button', { type: 'button', class: 'section-open', 'data-word': 'sectionButton' }, word('sectionButton'));
{
  const button = sectionButton();
  button.id = 'canvas-section';
  $('canvas-member').append(button);
  button.addEventListener('click', openSectionCalculator);
}
const showTableSectionButton = tableHooks.rendered;
tableHooks.rendered = () => {
  showTableSectionButton();
  const heading = $('tables-view').querySelector('[data-section="members"] h3');
  if (!heading || heading.querySelector('.section-open')) return;
  const button = sectionButton();
  button.id = 'table-section';
  button.disabled = !layoutOf(currentLines()).complete;
  button.addEventListener('click', openSectionCalculator);
  heading.querySelector('.add').after(button);
};
