//===- KELAfrVidMdlTreeFilterProxy.h - A preference tree's filtering view model -*- C++ -*-===//
#pragma once

#include "KELVidMdlCompletionProxy.h"

class KELObjectModel;

/// The filtering view model between a preference tree's model and its
/// widget: a row is matched by the value of one integer property of its
/// element (the filtered property name), written in decimal, and every row
/// is accepted while no filter text is set. Which property and which filter
/// text apply are set on the proxy by its user.
class KELAfrVidMdlTreeFilterProxy : public KELVidMdlCompletionProxy {
  KEL_DECLARE_CLASS(KELAfrVidMdlTreeFilterProxy)
public:
  KELAfrVidMdlTreeFilterProxy();

  void Reset() override;
  /// True when the base reports the filter disabled or no filter text is set.
  bool GetFilterDisabledState() const override;
  /// The element's filtered property as decimal text ("0" when it is no
  /// integer); empty without an element, an introspectable element or a
  /// property name (the last reported as a check failure).
  KELUnicodeString GetRowFilterText(const KELVidMdlIndex &index) const override;
  /// Every row passes an empty filter text, `descend` untouched.
  bool FilterAcceptsRow(const KELVidMdlIndex &index, const KELUnicodeString &filterText, bool &descend) const override;

  static void Register(KELObjectModel &model);

protected:
  ~KELAfrVidMdlTreeFilterProxy() override = default;
};

/// Makes the class description builder of the proxy.
KELBaseUnknown *fctCreateKELAfrVidMdlTreeFilterProxySYPMetaClassBuilder();
