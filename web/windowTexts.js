// Texts the window shows of its own, in the user's language: each reads the
// window's catalog through texts.js, English until the host has answered.
import { text } from './texts.js';

export const WINDOW_TEXTS = {
  get modifiedMark() { return text('Window.Modified', 'Changed, not applied yet'); },
  get colourPicker() { return text('Control.ColourPicker', 'Colour picker'); },
  get standardColours() { return text('Control.StandardColours', 'Standard colours'); },
  get recentColours() { return text('Control.RecentColours', 'Recent colours'); },
  get hexadecimalColour() { return text('Control.HexColour', 'Hexadecimal'); },
  get systemColourPicker() { return text('Control.OtherColour', 'Other colour'); },
  notAHexColour: (value) =>
    text('Control.NotAHexColour', '"/p1" is not a colour: write it as # and six hexadecimal digits, as #1f6feb.', value),
};

// The palette of standard colours, with the names a screen reader says.
export const STANDARD_COLOURS = [
  ['#000000', 'Black'], ['#808080', 'Grey'], ['#c0c0c0', 'Silver'], ['#ffffff', 'White'],
  ['#800000', 'Maroon'], ['#ff0000', 'Red'], ['#ff8000', 'Orange'], ['#ffff00', 'Yellow'],
  ['#008000', 'Green'], ['#00ff00', 'Lime'], ['#008080', 'Teal'], ['#00ffff', 'Cyan'],
  ['#000080', 'Navy'], ['#0000ff', 'Blue'], ['#800080', 'Purple'], ['#ff00ff', 'Magenta'],
];
