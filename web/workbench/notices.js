// The notices about what the page keeps: a model it could not keep or
// open, and models set aside by another tab.

// What the page has to tell about what it keeps: a model it could not
// keep or could not open, and the models another tab set aside, each
// with what can be done about it.
let notices = [];
const megabytes = (characters) => `${(characters / 1048576).toFixed(characters < 104858 ? 2 : 1)} MB`;
const noticeText = (n) => {
  if (n.kind === 'other') {
    return word('otherKept', n.model.fileName, new Date(n.model.written).toLocaleString(lang));
  }
  if (n.kind === 'too-large') return word(n.full ? 'tooLargeToKeep' : 'notKept', megabytes(n.size));
  if (n.kind === 'unkept') return word('unkept', n.fileName, megabytes(n.size));
  if (n.kind === 'not-text') return word('notText', n.fileName);
  return word('startFailed', n.reason);
};
const showNotices = () => {
  const box = $('notice');
  box.replaceChildren();
  for (const n of notices) {
    const item = element('p', { class: 'notice-item', 'data-notice': n.kind });
    item.append(element('span', {}, noticeText(n)));
    const button = (label, attribute, action) => {
      const b = element('button', { type: 'button', [attribute]: true }, word(label));
      b.addEventListener('click', action);
      item.append(b);
    };
    if (n.kind === 'other') {
      button('openOther', 'data-open', () => {
        if (!mayDrop()) return;
        keeper.takeOther(n.model, true);
        notices = notices.filter((x) => x !== n);
        openKept(n.model);
        showNotices();
      });
      button('discard', 'data-discard', () => {
        keeper.takeOther(n.model, false);
        notices = notices.filter((x) => x !== n);
        showNotices();
      });
    } else {
      button('dismiss', 'data-dismiss', () => {
        notices = notices.filter((x) => x !== n);
        showNotices();
      });
    }
    box.append(item);
  }
  box.hidden = notices.length === 0;
};
