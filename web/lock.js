// The lock indicator of a setting or of a group: a padlock whose picture
// names the lock state ("CheckLock" locked here, "CheckHighLock" locked at a
// higher level, "CheckUnlock" open), the value's origin as tool tip and, where
// the store lets this user change the lock (an administrator), a toggle.
import { element } from './patch.js';
import { text } from './texts.js';

const SHACKLE = { CheckUnlock: 'M5 7V4.5a3 3 0 0 1 6 0', default: 'M5 7V4.5a3 3 0 0 1 6 0V7' };
const BODY_FILL = { CheckHighLock: '#c0392b', CheckLock: '#d4a017', CheckUnlock: '#8c8c8c' };
const LABELS = { CheckHighLock: 'Locked by the administrator', CheckLock: 'Locked', CheckUnlock: 'Not locked' };
const labelOf = (icon) => (LABELS[icon] ? text(`KELAfrLock.Label.${icon}`, LABELS[icon]) : icon);

function padlock(icon) {
  const shackle = SHACKLE[icon] || SHACKLE.default;
  const fill = BODY_FILL[icon] || BODY_FILL.CheckLock;
  return `<svg viewBox="0 0 16 16" width="14" height="14" aria-hidden="true">
    <path d="${shackle}" fill="none" stroke="#444" stroke-width="1.6"/>
    <rect x="3" y="7" width="10" height="7.5" rx="1.2" fill="${fill}" stroke="#444" stroke-width=".8"/></svg>`;
}

// `lock` is the lock's state in the snapshot; `toggle(value)` sends the new
// check state ("1" locks, "0" unlocks) to the lock's button.
export function lockIndicator(lock, toggle) {
  const icon = lock.normalIcon || 'CheckUnlock';
  const button = element('button', 'lock', {
    type: 'button', 'data-icon': icon, 'aria-pressed': String(lock.activationWidget === 1),
    'aria-label': `${labelOf(icon)}${lock.setting ? `: ${lock.setting}` : ''}`,
  });
  button.innerHTML = padlock(icon);
  button.title = lock.toolTip || (LABELS[icon] ? labelOf(icon) : '');
  button.disabled = lock.enableWidget !== 1;
  button.addEventListener('click', () => toggle(lock.activationWidget === 1 ? '0' : '1'));
  return button;
}
