/*===- KELDuktapeUnit.c - The ECMAScript engine, built with our configuration -===*/
/* The engine's sources, compiled once into the platform, and the one hook of
 * its inside that the script heap needs: asking the running thread to check
 * its limits at its next instruction rather than after its usual count, so
 * that a call over its memory or time limit stops at once even when each of
 * its instructions is slow. */
#include "duktape.c"

void KELScriptRequestInterrupt(duk_context *ctx) {
	duk_hthread *thr = (duk_hthread *) ctx;
	if (thr && thr->heap && thr->heap->curr_thread)
		thr->heap->curr_thread->interrupt_counter = 0;
}
