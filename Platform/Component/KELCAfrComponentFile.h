//===- KELCAfrComponentFile.h - A parsed component file ---------*- C++ -*-===//
#pragma once

#include "KELCAfrElementTemplate.h"
#include "KELCAfrViewTemplate.h"

#include <map>
#include <memory>
#include <string>

/// A component file read into memory: the component classes (templates) it
/// declares by name and the view templates it holds. The format is described
/// in the formats documentation; errors name the file and the line (and the
/// column for XML syntax errors).
class KELCAfrComponentFile {
public:
  /// Whether parsing tells on standard error of what the file says that can
  /// never hold (a condition value no variable takes).
  enum class Warnings { Tell, Quiet };

  /// Parses `text`, read from `path`. Null, with `error` filled, when the
  /// text is not a well-formed component file.
  static std::shared_ptr<const KELCAfrComponentFile> Parse(const std::string &path, const std::string &text,
                                                           KELString &error, Warnings warnings = Warnings::Tell);
  /// Reads and parses the file at `path`; `text` (may be null) receives what
  /// was read.
  static std::shared_ptr<const KELCAfrComponentFile> Load(const std::string &path, KELString &error,
                                                          std::string *text = nullptr);

  const std::string &GetPath() const { return _path; }
  /// The root element of class `name`, or null.
  const KELCAfrElementTemplate *FindClass(const KELString &name) const;
  KELListValKELString GetClassNames() const;
  const std::vector<std::shared_ptr<const KELCAfrViewTemplate>> &GetViewTemplates() const { return _views; }

private:
  explicit KELCAfrComponentFile(std::string path) : _path(std::move(path)) {}

  std::string _path;
  std::map<KELString, KELCAfrElementTemplate> _classes;
  std::vector<std::shared_ptr<const KELCAfrViewTemplate>> _views;

  friend class KELCAfrComponentFileReader;
};
