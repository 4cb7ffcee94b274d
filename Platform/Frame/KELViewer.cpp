//===- KELViewer.cpp - A viewer of a document window ----------------------===//
#include "KELViewer.h"

#include "KELApplicationFrame.h"

// Builds a viewer command around a visualisation viewer of its own and has the frame forget the
// command when it is destroyed.
KEL_IMPLEMENT_CLASS(KELViewer, KELCommand, "System")

KELViewer::KELViewer(KELCommand *father, const KELString &name, int width, int height)
    : KELCommand(father, name), _vizViewer(KELSmartPtr<KELVizViewer>::Adopt(new KELVizViewer(width, height))) {}

KELViewer::~KELViewer() { KELApplicationFrame::GetFrame()->ForgetViewer(this); }
