// A text field as wide as the widest text it may show: an invisible copy of
// each text shares the field's grid cell, so that the cell takes the widest
// one's width in the field's own font (also once a web font has loaded).
// The field's own width is the least it is given; its item's field column
// bounds it.
import { element } from '../patch.js';

const sizer = (text) => Object.assign(element('span', 'fit-text', { 'aria-hidden': 'true' }), { textContent: text });

// `texts` are the choices or bounds the field may show besides its value;
// the value's copy follows what the user types.
export function fitted(input, texts = []) {
  const box = element('span', 'fit');
  const shown = sizer(input.value);
  box.append(input, shown, ...[...new Set(texts.map(String))].filter(Boolean).map(sizer));
  input.addEventListener('input', () => { shown.textContent = input.value; });
  return box;
}
