//===- AfrMePreferenceLightDocument.h - A small document window with one viewer -*- C++ -*-===//
#pragma once

#include "KELDlgDocument.h"

class KELInteractiveApplication;
class KELNavigation3DViewer;
class KELViewer;

/// A small top-level document window, titled "Preference Manager", that
/// holds one 3D navigation viewer in its grid (row 1, over its seven
/// columns; row 1 and column 6 grow with the window) and sets up a frame
/// context. Its window extension "AfrMePreferenceLightDocumentVid" answers
/// for the first document made in the process, until that one goes.
class AfrMePreferenceLightDocument : public KELDlgDocument {
  KEL_DECLARE_CLASS(AfrMePreferenceLightDocument)
public:
  static constexpr const char *Title = "Preference Manager";
  static constexpr const char *WindowExtension = "AfrMePreferenceLightDocumentVid";

  explicit AfrMePreferenceLightDocument(KELInteractiveApplication *application);

  /// The document's viewer; null once the document is going.
  KELViewer *GetViewer() override;

  /// The first document made in the process while it lives, else null.
  static AfrMePreferenceLightDocument *GetFirstDocument();

protected:
  ~AfrMePreferenceLightDocument() override;

private:
  void Initialize();
  void CreateFrmContext();
  void CreateViewer();

  KELNavigation3DViewer *_Viewer = nullptr;
};
