// Script functions of the display preference pages.

// Name.OnUpdateValidation of a transparency in percent: values are kept within
// 0 to 100 and rounded to whole percents.
function percentInRange(oldValue, newValue) {
  var n = Number(newValue);
  if (newValue === '' || !isFinite(n))
    return oldValue;
  return String(Math.round(Math.min(100, Math.max(0, n))));
}

// Name.InitCombo of the highlight style: the styles offered, the first being
// the default.
function highlightStyles() {
  return ['Outline', 'Glow', 'Solid'];
}

// Name.OnUpdate of the line width preview: the width of the thick lines given
// the thin line width and the ratio, both InputValue references.
function thickLineWidth(thin, ratio) {
  return (Number(thin) * Number(ratio)).toFixed(2);
}
