// An older option page embedded in an item: its tweaker's widgets (found in
// the window's widget tree by the field's name) drawn as a framed area with
// their own fields; the user's changes go to those widgets.
import { element } from './patch.js';

export const OLDER_PAGE_TWEAKER = 'KELAfrCtlTweakerToolsOptionPage';

let tweakers = new Map();

// Remembers the older page tweakers of the widget tree by name.
export function indexOlderPages(view) {
  tweakers = new Map();
  const walk = (widget) => {
    if (!widget) return;
    if (widget.class === OLDER_PAGE_TWEAKER) tweakers.set(widget.name, widget);
    for (const child of widget.children || []) walk(child);
  };
  walk(view);
}

export const olderPageOf = (field) => (field.tweaker === OLDER_PAGE_TWEAKER ? tweakers.get(field.name) || null : null);

// The widgets the page's editor shows, in their order (layouts only arrange).
function editorWidgets(widget, found = []) {
  for (const child of widget.children || []) {
    if (/^KELVidCtl(Button|LineEditor)$|^KELVidGPLabel$/.test(child.class)) found.push(child);
    else editorWidgets(child, found);
  }
  return found;
}

// An answer leaves out a widget's empty text (docs/FORMATS.md, "The widget tree in the answers").
const textOf = (widget) => widget.text ?? '';

function widgetControl(widget, send) {
  if (widget.class === 'KELVidGPLabel') return Object.assign(element('span', 'older-label'), { textContent: textOf(widget) });
  if (widget.class === 'KELVidCtlButton' && widget.buttonType !== 'Push') {
    const box = element('input', 'check-box', { type: 'checkbox', 'data-widget': widget.name, 'aria-label': widget.name });
    box.checked = widget.checkState === 1;
    box.disabled = widget.enabled === false;
    box.addEventListener('change', () => send(widget.name, 'SetCheckState', box.checked ? '1' : '0'));
    return box;
  }
  if (widget.class === 'KELVidCtlButton') {
    const button = Object.assign(element('button', '', { type: 'button', 'data-widget': widget.name }), { textContent: textOf(widget) });
    button.addEventListener('click', () => send(widget.name, 'Click'));
    return button;
  }
  const input = element('input', 'text-field', { type: 'text', spellcheck: 'false', 'data-widget': widget.name, 'aria-label': widget.name });
  input.value = textOf(widget);
  input.disabled = widget.enabled === false;
  input.addEventListener('change', () => send(widget.name, 'TextChanged', input.value));
  return input;
}

// `send(widget, event, value)` reports the user's action on a widget of the page.
export function olderPageArea(tweaker, send) {
  const frame = element('div', 'older-page', { role: 'group', 'aria-label': tweaker.name });
  frame.append(...editorWidgets(tweaker).filter((widget) => widget.visible !== false).map((widget) => widgetControl(widget, send)));
  return frame;
}
