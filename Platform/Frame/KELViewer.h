//===- KELViewer.h - A viewer of a document window --------------*- C++ -*-===//
#pragma once

#include "KELCommand.h"
#include "KELSmartPtr.h"
#include "KELVizViewer.h"

/// A viewer placed in a document window: a command (its father is the
/// document) that owns a visualisation viewer of its size. The frame's
/// selected and current viewers forget a viewer that goes.
class KELViewer : public KELCommand {
  KEL_DECLARE_CLASS(KELViewer)
public:
  KELViewer(KELCommand *father, const KELString &name, int width, int height);

  KELVizViewer *GetVizViewer() const { return _vizViewer.Get(); }
  KELVizBlackBox *GetBlackBox() const { return _vizViewer->GetBlackBox(); }

protected:
  ~KELViewer() override;

private:
  KELSmartPtr<KELVizViewer> _vizViewer;
};
