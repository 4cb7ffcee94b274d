// Number fields: spin boxes, sliders and magnitude fields in their unit.
import { element } from '../patch.js';

const isMagnitude = (field) => field.type === 'KELIKnwParm';

// A unit is shown by its symbol, as the user writes it; its name stays in the tooltip.
const UNIT_SYMBOLS = { PERCENTAGE: '%', deg: '°', grad: 'gon', DIMENSIONLESS: '' };
const symbolOf = (unit) => (Object.hasOwn(UNIT_SYMBOLS, unit) ? UNIT_SYMBOLS[unit] : unit);

function unitOf(field) {
  if (field.unit) return field.unit;
  const magnitude = /Magnitude=([^;\s]+)/.exec(field.representation || '');
  return magnitude ? magnitude[1] : '';
}

export function numberControl(field, send) {
  const wrap = element('span', 'tweaker');
  const slider = /Slider/.test(field.tweaker || '');
  // A text box, not a browser number box: the host reads what the user typed
  // in the window's language and tells why it refuses a text.
  const number = element('input', '', { type: 'text', inputmode: 'decimal', 'aria-label': field.shortHelp || field.name, 'data-field': field.name });
  number.value = field.value;
  if (field.minimum !== '') number.min = field.minimum;
  if (field.maximum !== '') number.max = field.maximum;
  if (field.step) number.step = String(field.step);
  else if (/double|float/i.test(field.type) || isMagnitude(field)) number.step = 'any';
  number.disabled = field.nonEditable;
  number.addEventListener('change', () => send(number.value));
  number.addEventListener('keydown', (event) => event.key === 'Enter' && number.blur());
  if (slider) {
    const range = element('input', '', { type: 'range', 'aria-label': field.name });
    for (const key of ['min', 'max', 'step']) if (number[key] !== '') range[key] = number[key];
    range.value = field.number ?? field.value;
    range.addEventListener('input', () => { number.value = range.value; });
    range.addEventListener('change', () => send(range.value));
    wrap.append(range);
  }
  wrap.append(number);
  const unit = unitOf(field);
  if (symbolOf(unit)) wrap.append(Object.assign(element('span', 'unit', { title: unit }), { textContent: symbolOf(unit) }));
  return wrap;
}

export const numberKinds = [
  { name: 'magnitude', matches: (field) => isMagnitude(field), make: numberControl },
  { name: 'number', matches: (field) => /Tweaker(Double)?(SpinBox|Slider)/.test(field.tweaker || ''), make: numberControl },
];
