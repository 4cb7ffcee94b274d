//===- KELDlgDocument.h - A top-level document window -----------*- C++ -*-===//
#pragma once

#include "KELCommand.h"
#include "KELSmartPtr.h"
#include "KELUnicodeString.h"

#include <set>
#include <vector>

class KELIVidWindow;
class KELInteractiveApplication;
class KELViewer;

/// How a cell's content sits in its grid area: bits that stretch it towards
/// each side (all four, 30, fill the area).
enum KELDlgJustification : int {
  KELDlgJustifyTop = 2,
  KELDlgJustifyBottom = 4,
  KELDlgJustifyLeft = 8,
  KELDlgJustifyRight = 16,
};

/// Style bits of a document window.
enum KELDlgDocumentStyle : int {
  KELDlgDocumentResizable = 1, ///< the user may resize the window
};

/// A top-level document window of an interactive application: a title, a
/// grid whose cells hold the document's commands (viewers, panels), the
/// grid rows and columns that grow with the window, and the name of the
/// window extension through which the visualisation layer finds the
/// document's viewer. The document holds a reference to every attached
/// command and drops them when it goes.
class KELDlgDocument : public KELCommand {
  KEL_DECLARE_CLASS(KELDlgDocument)
public:
  /// One attached command and its place in the grid.
  struct Cell {
    KELSmartPtr<KELCommand> content;
    int row, column, columnSpan, rowSpan, justification;
  };

  KELDlgDocument(KELInteractiveApplication *application, const KELString &name, int style);

  int GetStyle() const { return _style; }
  void SetTitle(const KELUnicodeString &title) { _title = title; }
  const KELUnicodeString &GetTitle() const { return _title; }

  void SetGridRowResizable(int row) { _resizableRows.insert(row); }
  void SetGridColumnResizable(int column) { _resizableColumns.insert(column); }
  bool IsGridRowResizable(int row) const { return _resizableRows.count(row) != 0; }
  bool IsGridColumnResizable(int column) const { return _resizableColumns.count(column) != 0; }

  /// Places `content` in the grid; E_INVALIDARG for a null content, a
  /// negative place or a span below 1.
  HRESULT Attach(KELCommand *content, int row, int column, int columnSpan, int rowSpan, int justification);
  const std::vector<Cell> &GetCells() const { return _cells; }

  /// Names the window extension ("KELIVidWindow" interface) of this document.
  void SetVidWindowManager(const KELString &extensionName) { _vidWindowManager = extensionName; }
  const KELString &GetVidWindowManager() const { return _vidWindowManager; }
  /// A new object of the named window extension, or null when none is registered.
  KELSmartPtr<KELIVidWindow> GetVidWindow() const;

  /// The document's viewer; a plain document has none.
  virtual KELViewer *GetViewer();

protected:
  ~KELDlgDocument() override;

private:
  int _style;
  KELUnicodeString _title;
  std::set<int> _resizableRows;
  std::set<int> _resizableColumns;
  std::vector<Cell> _cells;
  KELString _vidWindowManager;
};
