// Script functions of the extension sample pages.

// The ISO sizes the sheet size names, width by height in millimetres.
var ISO_SIZES = { '841x1189': 'A0', '594x841': 'A1', '420x594': 'A2', '297x420': 'A3', '210x297': 'A4', '148x210': 'A5' };

// SheetSize.OnUpdate: the size of the sheet given its width and height (both
// InputValue references), with its ISO name and orientation when it has one.
function sheetSize(width, height) {
  var w = Number(width), h = Number(height);
  if (!isFinite(w) || !isFinite(h) || w <= 0 || h <= 0)
    return '';
  var text = w + ' x ' + h + ' mm';
  var name = ISO_SIZES[Math.min(w, h) + 'x' + Math.max(w, h)];
  if (name)
    text += ' (' + name + (w > h ? ' landscape' : ' portrait') + ')';
  return text;
}

// SheetMargin.OnUpdateValidation: a margin is rounded to a multiple of 5 mm; a
// margin below 0, above 50 or wider than a quarter of the sheet is refused
// (an empty result: the old value is kept and the reason shown).
function marginOnStep(oldValue, newValue, width, height) {
  var n = Number(newValue);
  var limit = Math.min(50, Math.min(Number(width), Number(height)) / 4);
  if (newValue === '' || !isFinite(n) || n < 0 || n > limit)
    return '';
  return String(Math.round(n / 5) * 5);
}
