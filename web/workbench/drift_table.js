// The storey drift angles of a frame with storeys, as the report's summary
// tables them (WorkbenchStoreyDrifts): a result tab of its own, shown only
// where there are storeys. On a model file, those of the case or
// combination on show (none for an envelope).

const storeyDrifts = () => JSON.parse(core.UTF8ToString(state.kind === 'model'
  ? core._WorkbenchModelStoreyDrifts(resultOf.of, resultOf.index) : core._WorkbenchStoreyDrifts()));

// Shows the tab when the model has storeys (with the core's heading) and
// leaves a tab that has gone for the member forces.
const updateDriftTab = () => {
  const tab = document.querySelector('[data-result="drifts"]');
  const drifts = state.summary?.analysed ? storeyDrifts() : null;
  tab.hidden = !drifts?.storeys.length;
  if (drifts) tab.textContent = drifts.heading;
  if (tab.hidden && state.result === 'drifts') state.result = 'forces';
};

const showDriftTable = (results) => {
  const drifts = storeyDrifts();
  if (!drifts) return;
  const table = element('table', { class: 'result-table storey-drifts' });
  table.append(element('caption', {}, drifts.heading));
  const head = element('tr');
  for (const c of drifts.columns) head.append(element('th', {}, c));
  table.append(head);
  drifts.storeys.forEach((d, k) => {
    const row = element('tr');
    for (const cell of [String(k + 1), d.levels, d.angleText, String(d.member)]) row.append(element('td', {}, cell));
    table.append(row);
  });
  results.append(table, element('p', { class: 'hint' }, drifts.note));
};
