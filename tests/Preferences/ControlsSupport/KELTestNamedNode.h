//===- KELTestNamedNode.h - A model node answering as a named class -*- C++ -*-===//
#pragma once

#include "KELAfrModelRoot.h"

/// A model node that answers class queries as the node of class `Name` does
/// (an item, a page ...), so that a control finds its resource file on it.
class KELTestNamedNode : public KELAfrModelRoot {
public:
  explicit KELTestNamedNode(const char *className) : _meta(className, KELAfrModelRoot::ClassMetaObject(), "Test") {}
  const KELMetaObject *GetMetaObject() const override { return &_meta; }

private:
  KELMetaObject _meta;
};
