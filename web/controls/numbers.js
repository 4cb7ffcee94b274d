// Number fields: spin boxes, sliders and magnitude fields in their unit.
import { element } from '../patch.js';
import { fitted } from './fit.js';

const isMagnitude = (field) => field.type === 'KELIKnwParm';

// A unit is shown by its symbol, as the user writes it; its name stays in the tooltip.
const UNIT_SYMBOLS = { PERCENTAGE: '%', deg: '°', grad: 'gon', DIMENSIONLESS: '' };
const symbolOf = (unit) => (Object.hasOwn(UNIT_SYMBOLS, unit) ? UNIT_SYMBOLS[unit] : unit);

function unitOf(field) {
  if (field.unit) return field.unit;
  const magnitude = /Magnitude=([^;\s]+)/.exec(field.representation || '');
  return magnitude ? magnitude[1] : '';
}

// A number field is a text field, not a browser number box: the host reads
// what the user typed in the window's language ("1,5" in German), and a
// magnitude field also takes a number followed by another unit of its
// magnitude ("12 mm" in an inch field), which the form item converts. The
// arrow keys step it as a spin box is stepped, from the value in point form.
function numberInput(field, send) {
  const input = element('input', 'number-field', {
    type: 'text', inputmode: 'decimal', role: 'spinbutton', autocomplete: 'off',
    'aria-label': field.shortHelp || field.name, 'data-field': field.name,
  });
  input.value = field.value;
  const bound = (text) => (text === '' || !Number.isFinite(Number(text)) ? null : Number(text));
  const [minimum, maximum] = [bound(field.minimum), bound(field.maximum)];
  const pointForm = field.number ?? field.value;
  if (minimum !== null) input.setAttribute('aria-valuemin', String(minimum));
  if (maximum !== null) input.setAttribute('aria-valuemax', String(maximum));
  if (bound(pointForm) !== null) input.setAttribute('aria-valuenow', pointForm);
  const step = Number(field.step) > 0 ? Number(field.step) : 1;
  input.addEventListener('keydown', (event) => {
    const direction = { ArrowUp: 1, ArrowDown: -1 }[event.key];
    const text = input.value.trim();
    const current = bound(text === field.value ? pointForm : text);
    if (!direction || current === null) return;
    event.preventDefault();
    // The step's own precision, so that 0.1 + 0.2 shows as 0.3.
    const places = (String(step).split('.')[1] || '').length;
    let next = Number((current + direction * step).toFixed(places));
    if (minimum !== null) next = Math.max(minimum, next);
    if (maximum !== null) next = Math.min(maximum, next);
    input.value = String(next);
    // The answer draws the item again: the focus stays in its field for the next step.
    const row = input.closest('.item');
    Promise.resolve(send(input.value)).then(() => row?.querySelector(`[data-field="${CSS.escape(field.name)}"]`)?.focus());
  });
  return input;
}

export function numberControl(field, send) {
  const wrap = element('span', 'tweaker');
  const slider = /Slider/.test(field.tweaker || '');
  const number = numberInput(field, send);
  number.disabled = field.nonEditable;
  number.addEventListener('change', () => send(number.value));
  number.addEventListener('keydown', (event) => event.key === 'Enter' && number.blur());
  if (slider) {
    const range = element('input', '', { type: 'range', 'aria-label': field.name });
    if (field.minimum !== '') range.min = field.minimum;
    if (field.maximum !== '') range.max = field.maximum;
    if (field.step) range.step = String(field.step);
    else if (/double|float/i.test(field.type) || isMagnitude(field)) range.step = 'any';
    range.value = field.number ?? field.value;
    range.addEventListener('input', () => { number.value = range.value; });
    range.addEventListener('change', () => send(range.value));
    wrap.append(range);
  }
  // As wide as its value or either bound, so that a number in range shows whole.
  wrap.append(fitted(number, [field.minimum, field.maximum]));
  const unit = unitOf(field);
  if (symbolOf(unit)) wrap.append(Object.assign(element('span', 'unit', { title: unit }), { textContent: symbolOf(unit) }));
  return wrap;
}

export const numberKinds = [
  { name: 'magnitude', matches: (field) => isMagnitude(field), make: numberControl },
  { name: 'number', matches: (field) => /Tweaker(Double)?(SpinBox|Slider)/.test(field.tweaker || ''), make: numberControl },
];
