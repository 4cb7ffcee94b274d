// Texts the window shows of its own, in one table so that they can follow
// the user's language.
export const WINDOW_TEXTS = {
  modifiedMark: 'Changed, not applied yet',
  colourPicker: 'Colour picker',
  standardColours: 'Standard colours',
  recentColours: 'Recent colours',
  hexadecimalColour: 'Hexadecimal',
  systemColourPicker: 'Other colour',
  notAHexColour: (text) => `"${text}" is not a colour: write it as # and six hexadecimal digits, as #1f6feb.`,
};

// The palette of standard colours, with the names a screen reader says.
export const STANDARD_COLOURS = [
  ['#000000', 'Black'], ['#808080', 'Grey'], ['#c0c0c0', 'Silver'], ['#ffffff', 'White'],
  ['#800000', 'Maroon'], ['#ff0000', 'Red'], ['#ff8000', 'Orange'], ['#ffff00', 'Yellow'],
  ['#008000', 'Green'], ['#00ff00', 'Lime'], ['#008080', 'Teal'], ['#00ffff', 'Cyan'],
  ['#000080', 'Navy'], ['#0000ff', 'Blue'], ['#800080', 'Purple'], ['#ff00ff', 'Magenta'],
];
