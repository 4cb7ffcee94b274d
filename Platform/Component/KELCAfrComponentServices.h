//===- KELCAfrComponentServices.h - Instantiating component files -*- C++ -*-===//
#pragma once

#include "KELICAfrComponent.h"
#include "KELSmartPtr.h"
#include "KELStatus.h"
#include "KELString.h"

#include <vector>

/// Instantiates, finds and deletes components by instance name. Component
/// files are found in the component folders: those set by the host
/// (SetComponentDirectories), else the folders of "KELMsgCatalogPath" with
/// "msgcatalog" replaced by "CAfrComponents". A file is read once per
/// process (the most recently used are kept parsed, the others as their
/// text); an instance name is unique while its component exists.
///
/// Failures (missing file, XML error, unknown class, a property the model
/// does not have, a value of the wrong type) give a negative status and a
/// message naming the file, the line and the name, printed on standard
/// output and kept for GetLastError(); nothing is registered and what was
/// instantiated before is untouched.
class KELCAfrComponentServices {
public:
  /// Instantiates class `className` of `file` as `instance`. A class the
  /// file does not declare may be a component class or a model class of the
  /// object model. `*component` (may be null) receives an added reference.
  static HRESULT KELCAfrInstantiateComponent(const KELString &file, const KELString &className,
                                             const KELString &instance, KELICAfrComponent **component);
  /// The component of `instance`, or null.
  static KELSmartPtr<KELICAfrComponent> KELCAfrGetComponent(const KELString &instance);
  /// The names of the instances that begin with `prefix`, in name order.
  static std::vector<KELString> GetInstanceNames(const KELString &prefix);
  /// Forgets `instance` and takes its component out of its parent; E_FAIL
  /// when there is no such instance.
  static HRESULT KELCAfrDeleteComponent(const KELString &instance);
  /// The component file being instantiated, as its name was given to
  /// KELCAfrInstantiateComponent (the innermost one while an instantiation
  /// runs inside another), else an empty text.
  static KELString GetCurrentXMLFile();

  /// Sets the component folders; an empty list goes back to "KELMsgCatalogPath".
  static void SetComponentDirectories(const KELListValKELString &directories);
  static KELListValKELString GetComponentDirectories();
  /// The full path of `file` in the component folders (or `file` itself when
  /// it is an absolute path of an existing file); empty when not found or
  /// when a relative name climbs out of the folders with "..".
  static KELString FindComponentFile(const KELString &file);
  /// Drops the parsed files and the paths found for file names, so that the
  /// next instantiation looks for and reads them again. Between two calls, and
  /// while the component folders stay the same, a name found once is not
  /// looked for again; a name not found is looked for at each instantiation.
  static void ForgetParsedFiles();
  /// The message of the last failure, or an empty text.
  static KELString GetLastError();
};

/// The name under which parts of the frame know the same services.
using KELAfrComponentServices = KELCAfrComponentServices;
