// Script functions of the sketcher preference pages.
//
// Each function is named in a page's resource file (Name.LibName = MePrefSketch,
// Name.Init, Name.InitCombo, Name.OnUpdate, Name.OnUpdateValidation). It gets
// the texts of its arguments as parameters and returns a text, or an array of
// texts for the choices of a combo.

// Name.InitCombo of the grid unit combo: the choices it offers.
function gridUnitChoices() {
  return ['mm', 'cm', 'in'];
}

// Name.Init of the grid spacing: the value shown before the setting is read.
function defaultGridSpacing() {
  return '10';
}

// Name.OnUpdate of the subdivision step: primary spacing divided by the
// number of graduations, both given as InputValue references.
function subdivisionStep(spacing, graduations) {
  var s = Number(spacing), g = Number(graduations);
  if (!isFinite(s) || !isFinite(g) || g <= 0)
    return '';
  return String(s / g);
}

// Name.OnUpdateValidation of the grid spacing: a positive number is taken,
// anything else keeps the previous value.
function positiveSpacing(oldValue, newValue) {
  var n = Number(newValue);
  return isFinite(n) && n > 0 ? newValue : oldValue;
}
