//===- KELVidCtlDlgContainer.h - A control that embeds a dialog -*- C++ -*-===//
#pragma once

#include "KELVidCtl.h"

/// Shows a dialog (or any widget) inside a window instead of on its own:
/// the embedded widget becomes the container's child and takes the space the
/// container gets, at least the container's minimum size.
class KELVidCtlDlgContainer : public KELVidCtl {
  KEL_DECLARE_CLASS(KELVidCtlDlgContainer)
public:
  explicit KELVidCtlDlgContainer(KELString name = KELString()) : KELVidCtl(std::move(name)) {}
  /// `flags` are kept for the front end; 0 is a plain container.
  KELVidCtlDlgContainer(KELVidWidget *parent, KELString name, int flags = 0);

  /// Embeds `dialog`, taking it from its former parent; the previous one is
  /// removed. Null only removes.
  void SetEmbededDialog(KELVidWidget *dialog);
  KELVidWidget *GetEmbededDialog() const { return _embedded; }
  int GetFlags() const { return _flags; }

protected:
  ~KELVidCtlDlgContainer() override = default;
  KELVidDimension GetContentSize() const override;
  void WriteOwnSnapshot(nlohmann::json &out) const override;
  void OnChildRemoved(KELVidWidget &child) override;

private:
  int _flags = 0;
  KELVidWidget *_embedded = nullptr;
};
