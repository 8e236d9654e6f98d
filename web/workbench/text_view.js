// The model as the text of input.dat, under a column ruler.

const textArea = $('input-text');
const renderText = () => {
  if (textArea.value !== state.text) textArea.value = state.text;
  renderGutter();
};
const renderGutter = () => {
  const count = state.text.split('\n').length - (state.text.endsWith('\n') ? 1 : 0);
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
  note.textContent = `${word('line')} ${line}: ${refusal.message}`;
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
