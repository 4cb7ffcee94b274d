// Texts the window shows of its own, in one table so that they can follow
// the user's language.
export const WINDOW_TEXTS = {
  modifiedMark: 'Changed, not applied yet',
};
