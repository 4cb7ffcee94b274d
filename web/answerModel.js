// The window's model as the host last described it. The first answer, and
// any answer after a revision this page did not see, carries it whole; every
// other answer carries a patch from the revision the page holds (its "base")
// to the new one, applied here. An answer is then the model with the
// answer's own status, messages and revision, as the page draws it.
let model = null;
let revision = -1;

const isSet = (patch) => Object.keys(patch).length === 1 && 'set' in patch;

function applyItems(list, entries) {
  if (!Array.isArray(list)) throw new Error('a list patch for what is no list');
  const at = (index) => {
    if (!Number.isInteger(index) || index < 0 || index >= list.length) throw new Error(`no item ${index} to keep`);
    return list[index];
  };
  const rebuilt = [];
  for (const entry of entries) {
    if (typeof entry === 'number') rebuilt.push(at(entry));
    else if (Array.isArray(entry)) for (let index = entry[0]; index < entry[0] + entry[1]; index += 1) rebuilt.push(at(index));
    else if (isSet(entry)) rebuilt.push(entry.set);
    else rebuilt.push(applyPatch(at(entry.at), entry.patch));
  }
  return rebuilt;
}

// The value `patch` makes of `value` (see the host's answer patch); what it
// leaves unchanged is shared, not copied. Throws on a patch that does not fit.
export function applyPatch(value, patch) {
  if (isSet(patch)) return patch.set;
  if (patch.items) return applyItems(value, patch.items);
  if (!patch.keys && !patch.drop) return value;
  if (value === null || typeof value !== 'object' || Array.isArray(value)) throw new Error('a key patch for what is no object');
  const patched = { ...value };
  for (const [key, inner] of Object.entries(patch.keys || {})) {
    if (!isSet(inner) && !(key in patched)) throw new Error(`no key "${key}" to patch`);
    patched[key] = applyPatch(patched[key], inner);
  }
  for (const key of patch.drop || []) delete patched[key];
  return patched;
}

// The revision the next action's answer may patch.
export const baseRevision = () => revision;

// Takes in an answer: the whole answer to draw, or null when it patches a
// revision this page does not hold (the page then asks for the whole model).
export function takeAnswer(answer) {
  const { status, messages, revision: next, base, patch, ...whole } = answer;
  if (patch === undefined) {
    model = whole;
  } else {
    if (base !== revision || model === null) return null;
    model = applyPatch(model, patch);
  }
  revision = next;
  return { ...model, status, messages, revision: next };
}
