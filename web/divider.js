// The divider between the tree and the pages: dragged with the mouse, or
// moved with the arrow keys once it has the focus, as a desktop splitter.
const STEP = 16;
const NARROWEST = 160;

export function installDivider(divider, pane) {
  const widest = () => Math.max(NARROWEST, pane.parentElement.clientWidth * 0.6);
  const setWidth = (width) => {
    const fitted = Math.round(Math.min(widest(), Math.max(NARROWEST, width)));
    pane.style.width = `${fitted}px`;
    divider.setAttribute('aria-valuenow', String(fitted));
  };
  divider.setAttribute('aria-valuemin', String(NARROWEST));
  divider.addEventListener('pointerdown', (event) => {
    event.preventDefault();
    divider.setPointerCapture(event.pointerId);
    const start = event.clientX;
    const from = pane.getBoundingClientRect().width;
    const move = (moved) => setWidth(from + moved.clientX - start);
    const stop = () => {
      divider.removeEventListener('pointermove', move);
      divider.removeEventListener('pointerup', stop);
    };
    divider.addEventListener('pointermove', move);
    divider.addEventListener('pointerup', stop);
  });
  divider.addEventListener('keydown', (event) => {
    const by = { ArrowLeft: -STEP, ArrowRight: STEP }[event.key];
    if (!by) return;
    event.preventDefault();
    setWidth(pane.getBoundingClientRect().width + by);
  });
  window.addEventListener('resize', () => setWidth(pane.getBoundingClientRect().width));
  setWidth(pane.getBoundingClientRect().width);
}
