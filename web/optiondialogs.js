// The option dialogs the window holds open (Reset, Dump), drawn from the
// snapshot's "dialogs": a title, the dialog's labels and choices in order,
// and its standard buttons. While one is open the window behind takes no
// input; every choice and button goes to the dialog on the host.
import { element, reconcile, signature } from './patch.js';

const BUTTON_TEXTS = { 2: 'OkText', 16: 'CancelText' };

// The labels and radio choices below a dialog widget, in the order drawn.
function partsOf(widget, parts = []) {
  for (const child of widget.children || []) {
    if (!child.visible) continue;
    if (child.class === 'KELVidGPLabel') parts.push({ kind: 'label', name: child.name, text: child.text });
    else if (child.buttonType === 'radio') {
      parts.push({ kind: 'choice', name: child.name, text: child.text, checked: child.checkState === 1, group: child.radioGroup });
    } else partsOf(child, parts);
  }
  return parts;
}

function drawPart(part, dialogName, actions) {
  if (part.kind === 'label') {
    const label = element('p', 'option-label');
    label.textContent = part.text;
    return label;
  }
  const choice = element('label', 'option-choice');
  const radio = element('input', '', { type: 'radio', name: `${dialogName}-${part.group}`, value: part.name });
  radio.checked = part.checked;
  radio.addEventListener('change', () => actions.dialog({ dialog: dialogName, widget: part.name, event: 'Click' }));
  choice.append(radio, document.createTextNode(part.text));
  return choice;
}

function drawDialog(node, dialog, actions) {
  node.replaceChildren();
  const titleId = `option-title-${dialog.name}`;
  node.setAttribute('aria-labelledby', titleId);
  const title = element('div', 'dialog-title', { id: titleId });
  title.textContent = dialog.title;
  const body = element('div', 'option-body');
  body.append(...partsOf(dialog).map((part) => drawPart(part, dialog.name, actions)));
  const buttons = element('div', 'option-buttons');
  for (const { value, label } of dialog.standardButtons || []) {
    const button = element('button', '', { type: 'button', 'data-value': String(value) });
    button.textContent = dialog.properties?.[BUTTON_TEXTS[value]] || label;
    button.addEventListener('click', () => actions.dialog({ dialog: dialog.name, event: 'StandardButton', value: String(value) }));
    buttons.append(button);
  }
  node.append(title, body, buttons);
  node.onkeydown = (event) => {
    if (event.key === 'Escape') actions.dialog({ dialog: dialog.name, event: 'Escape' });
  };
}

// Draws the open dialogs into `host`; `behind` is made inert while one is open.
export function renderOptionDialogs(dialogs, host, behind, actions) {
  const shown = dialogs || [];
  reconcile(host, shown.map((dialog) => ({
    key: dialog.name, kind: 'option-dialog', sig: signature(dialog),
    create: () => element('div', 'option-dialog', { role: 'dialog', 'aria-modal': 'true', 'data-name': dialog.name }),
    update: (node) => {
      drawDialog(node, dialog, actions);
      (node.querySelector('input:checked') || node.querySelector('button'))?.focus();
    },
  })));
  host.hidden = !shown.length;
  behind.inert = shown.length > 0;
}
