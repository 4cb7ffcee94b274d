// One drawing per kind of field: each family of controls lists its kinds,
// the first kind whose test takes a field draws it. A field no kind takes is
// shown as its plain text, so a new tweaker is visible before it is drawn.
import { element } from './patch.js';
import { choiceKinds } from './controls/choices.js';
import { numberKinds } from './controls/numbers.js';
import { textKinds } from './controls/texts.js';

const KINDS = [
  ...choiceKinds,
  ...numberKinds,
  ...textKinds,
];

// The label field of a control only names it: the item's label shows it.
export const isLabelField = (field) => field.representation === 'Label' && !field.value;

export const kindOf = (field) => KINDS.find((kind) => kind.matches(field));

function plainText(field) {
  return Object.assign(element('span', 'field-text', { 'data-field': field.name }), { textContent: field.value });
}

// `send(value)` reports the field's new value; `context` has the form's
// event data (`event(extra)`) for kinds that send more than a value.
export function fieldControl(field, send, context) {
  const kind = kindOf(field);
  const control = kind ? kind.make(field, send, context) : plainText(field);
  control.dataset.kind = kind ? kind.name : 'plain';
  if (field.longHelp || field.shortHelp) control.title = field.longHelp || field.shortHelp;
  return control;
}
