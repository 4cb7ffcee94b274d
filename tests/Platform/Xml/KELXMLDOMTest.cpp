//===- KELXMLDOMTest.cpp - Parsing and walking XML documents --------------===//
#include "KELXMLDOMDocumentBuilder.h"
#include "KELXMLDOMNamedNodeMap.h"

#include "KELTempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <vector>

namespace {
// Parses small XML texts and files with KELXMLDOMDocumentBuilder and checks the resulting tree,
// how long its nodes live, and the error given when a parse fails. Tests of the tree get their
// document from ParseOrFail, while tests of the builder create one themselves so that they can
// read GetLastError. ErrorCases is used twice, once as text and once through a file, because both
// ways have to report the same error. Lookups that find nothing return null nodes or empty lists,
// which is why the tests can chain calls without checking each step.
constexpr const char *SettingsNamespace = "urn:com:orvane:settings";

// Turns validation off explicitly. An empty set of options is accepted too, but asking for
// validation gives E_NOTIMPL.
const KELXMLDOMParseOptions NoValidation{{"KELDoValidation", "false"}};

// Uses EXPECT because the fatal ASSERT macros need a function that returns void. The document is
// returned even when the parse fails and is then null, so the caller's own checks fail as well.
// The builder is released on return, so the document must not depend on it.
KELXMLDOMDocument ParseOrFail(const std::string &text) {
  KELSmartPtr<KELXMLDOMDocumentBuilder> builder;
  EXPECT_EQ(CreateKELIXMLDOMDocumentBuilder(CLSID_XML4C5_DOM, builder), S_OK);
  KELXMLDOMDocument document;
  EXPECT_EQ(builder->ParseText(text, document, NoValidation), S_OK) << builder->GetLastError();
  return document;
}

/// The "name" attribute, or else the local name, of every node of the list.
std::vector<std::string> NamesOf(const KELXMLDOMNodeList &list) {
  std::vector<std::string> names;
  for (int i = 0; i < list.GetLength(); ++i) {
    KELXMLDOMNode node = list.Item(i);
    KELUnicodeString name = node.GetAttribute("name");
    names.push_back((name.IsEmpty() ? node.GetNodeName() : name).ConvertToUTF8());
  }
  return names;
}

/// Namespaces: a prefix for the settings, a default namespace, the prefix
/// bound elsewhere in a nested scope, the default namespace undeclared, the
/// settings namespace bound again under another prefix.
const char *const NamespaceFixture = R"(<?xml version="1.0" encoding="UTF-8"?>
<s:settings xmlns:s="urn:com:orvane:settings" xmlns="urn:default">
  <s:attribute name="A"><int/></s:attribute>
  <attribute name="B"/>
  <group xmlns:s="urn:other">
    <s:attribute name="C"/>
    <inner xmlns="">
      <attribute name="D"/>
      <x:attribute xmlns:x="urn:com:orvane:settings" name="E"/>
    </inner>
  </group>
</s:settings>
)";
} // namespace

// The prefix "s" means the settings namespace at the root but "urn:other" inside the group. A
// lookup for the settings therefore finds A and E, which uses the prefix "x", and leaves out C. D
// stands below an empty default declaration, so it has no namespace and is found with an empty
// URI. Results come in document order, and a local name that contains a prefix matches nothing.
TEST(KELXMLDOMDocument, NamespaceAwareLookupResolvesPrefixesInScope) {
  KELXMLDOMDocument document = ParseOrFail(NamespaceFixture);
  struct Case {
    const char *namespaceURI;
    const char *localName;
    std::vector<std::string> expected;
  } cases[] = {
      {SettingsNamespace, "attribute", {"A", "E"}},
      {"urn:default", "attribute", {"B"}},
      {"urn:other", "attribute", {"C"}},
      {"", "attribute", {"D"}},
      {"*", "attribute", {"A", "B", "C", "D", "E"}},
      {SettingsNamespace, "*", {"settings", "A", "E"}},
      {"urn:default", "*", {"int", "B", "group"}},
      {"*", "*", {"settings", "A", "int", "B", "group", "C", "inner", "D", "E"}},
      {"urn:nothing", "attribute", {}},
      {SettingsNamespace, "s:attribute", {}},
  };
  for (const Case &c : cases)
    EXPECT_EQ(NamesOf(document.GetElementsByTagNameNS(c.namespaceURI, c.localName)), c.expected)
        << c.namespaceURI << " " << c.localName;
}

TEST(KELXMLDOMDocument, QualifiedNameLookupAndNamesOfNodes) {
  KELXMLDOMDocument document = ParseOrFail(NamespaceFixture);
  // This lookup compares names as written. A and C match although their namespaces differ, and E
  // is missed because it is written with the prefix "x".
  EXPECT_EQ(NamesOf(document.GetElementsByTagName("s:attribute")), (std::vector<std::string>{"A", "C"}));
  EXPECT_EQ(NamesOf(document.GetElementsByTagName("attribute")), (std::vector<std::string>{"B", "D"}));
  // The nine are the root, A, int, B, group, C, inner, D and E. A lookup on the document includes
  // the root element, unlike one made on the root itself.
  EXPECT_EQ(document.GetElementsByTagName("*").GetLength(), 9);

  KELXMLDOMNode root = document.GetDocumentElement();
  EXPECT_EQ(root.GetNodeType(), KELXMLDOMNodeType::Element);
  // For an element the node name is the local part; the qualified name keeps the prefix.
  EXPECT_EQ(root.GetNodeName(), KELUnicodeString("settings"));
  EXPECT_EQ(root.GetQualifiedName(), KELUnicodeString("s:settings"));
  EXPECT_EQ(root.GetPrefix(), KELUnicodeString("s"));
  EXPECT_EQ(root.GetNamespaceURI(), KELUnicodeString(SettingsNamespace));
  EXPECT_EQ(NamesOf(root.GetElementsByTagNameNS(SettingsNamespace, "*")), (std::vector<std::string>{"A", "E"}))
      << "an element's lookup covers what is below it, not itself";

  KELXMLDOMNode group = document.GetElementsByTagName("group").Item(0);
  EXPECT_EQ(NamesOf(group.GetElementsByTagNameNS("*", "attribute")), (std::vector<std::string>{"C", "D", "E"}));
  // A declaration is found under its full name and, unlike a prefixed element, keeps the prefix in
  // its node name.
  KELXMLDOMNode declaration = group.GetAttributes().GetNamedItem("xmlns:s");
  EXPECT_EQ(declaration.GetNodeName(), KELUnicodeString("xmlns:s"));
  EXPECT_EQ(declaration.GetNodeValue(), KELUnicodeString("urn:other"));
  // The Namespaces standard reserves this URI for the declarations themselves. The value of the
  // declaration is the URI it binds.
  EXPECT_EQ(declaration.GetNamespaceURI(), KELUnicodeString("http://www.w3.org/2000/xmlns/"));
  KELXMLDOMNode name = document.GetElementsByTagName("s:attribute").Item(0).GetAttributes().Item(0);
  EXPECT_EQ(name.GetNamespaceURI(), KELUnicodeString()) << "an unprefixed attribute has no namespace";
}

TEST(KELXMLDOMNode, ChildTraversalValuesAndAttributes) {
  KELXMLDOMDocument document =
      ParseOrFail("<s:settings xmlns:s=\"urn:com:orvane:settings\">"
                  "<s:RepositoryFile>FrameGeneral.json</s:RepositoryFile>"
                  "<s:attribute xmlns:s=\"urn:com:orvane:settings\" kind=\"pref\" name=\"Grid\">"
                  "<role/><!-- note --><detailedRole/>\n  <int><default><value>3</value></default></int>"
                  "</s:attribute></s:settings>");
  KELXMLDOMNode repository = document.GetElementsByTagNameNS(SettingsNamespace, "RepositoryFile").Item(0);
  // The text between the tags is a node of its own, so the file name is read from this child and
  // not from the element.
  KELXMLDOMNode fileName = repository.GetFirstChild();
  EXPECT_EQ(fileName.GetNodeType(), KELXMLDOMNodeType::Text);
  EXPECT_EQ(fileName.GetNodeName(), KELUnicodeString()) << "only elements and attributes have names";
  EXPECT_EQ(fileName.GetNodeValue(), KELUnicodeString("FrameGeneral.json"));
  EXPECT_EQ(repository.GetNodeValue(), KELUnicodeString()) << "an element has no value of its own";
  EXPECT_EQ(fileName.GetParentNode(), repository);

  // There is no blank text between the two elements in the source, so the next sibling is the
  // element itself. A line break there would put a text node in between.
  KELXMLDOMNode attribute = repository.GetNextSibling();
  KELXMLDOMNodeList children = attribute.GetChildNodes();
  std::vector<std::string> names;
  for (int i = 0; i < children.GetLength(); ++i)
    names.push_back(children.Item(i).GetNodeName().ConvertToUTF8());
  // The second entry is the comment, and the fourth is the line break and blanks before the int
  // element. Code that looks for elements among the children has to check the node type.
  EXPECT_EQ(names, (std::vector<std::string>{"role", "", "detailedRole", "", "int"}))
      << "comments and blank text stay, without a name";
  EXPECT_EQ(children.Item(1).GetNodeType(), KELXMLDOMNodeType::Comment);
  EXPECT_EQ(children.Item(1).GetNodeValue(), KELUnicodeString(" note "));
  // Valid positions are 0 to 4. One past the end and a negative one both give a null node.
  EXPECT_TRUE(children.Item(5).IsNull());
  EXPECT_TRUE(children.Item(-1).IsNull());
  // Two handles obtained in different ways are equal when they stand for the same node.
  EXPECT_EQ(attribute.GetFirstChild(), children.Item(0));
  EXPECT_EQ(attribute.GetLastChild(), children.Item(4));
  EXPECT_EQ(children.Item(4).GetPreviousSibling(), children.Item(3));
  // The text is collected from all levels below: int holds default, which holds value, which holds
  // the 3.
  EXPECT_EQ(children.Item(4).GetTextContent(), KELUnicodeString("3"));

  ASSERT_TRUE(attribute.HasAttributes());
  KELXMLDOMNamedNodeMap attributes = attribute.GetAttributes();
  // Attributes keep the order of the source: the declaration is item 0, kind is item 1 and name is
  // item 2.
  ASSERT_EQ(attributes.GetLength(), 3) << "namespace declarations are attributes too";
  EXPECT_EQ(attributes.Item(1).GetNodeName(), KELUnicodeString("kind"));
  EXPECT_EQ(attributes.Item(2).GetNodeValue(), KELUnicodeString("Grid"));
  EXPECT_EQ(attributes.Item(1).GetNodeType(), KELXMLDOMNodeType::Attribute);
  // As in the DOM standard, an attribute is not a child of its element, so it has no parent node.
  EXPECT_TRUE(attributes.Item(1).GetParentNode().IsNull());
  EXPECT_TRUE(attributes.Item(3).IsNull());
  EXPECT_TRUE(attributes.GetNamedItem("missing").IsNull());
  EXPECT_EQ(attribute.GetAttribute("name"), KELUnicodeString("Grid"));
  EXPECT_TRUE(attribute.HasAttribute("kind"));
  EXPECT_EQ(attribute.GetAttribute("missing"), KELUnicodeString());
  EXPECT_FALSE(children.Item(0).HasAttributes());
  // An element without attributes gives an empty map, so its length can be read without a check.
  EXPECT_EQ(children.Item(0).GetAttributes().GetLength(), 0);
}

// Names and values read in place are those the copying reads give, for
// every kind of node: prefixed and plain elements, attributes (declarations
// too), text, comments, processing instructions, the document, the null node.
TEST(KELXMLDOMNode, NamesAndValuesReadInPlaceAreThoseCopied) {
  KELXMLDOMDocument document =
      ParseOrFail("<s:settings xmlns:s=\"urn:s\" v=\"caf\xC3\xA9\"><s:attribute name=\"Grid\">3<!-- c --><?pi x?>"
                  "<plain/></s:attribute></s:settings>");
  // The document node and the null node are put in by hand, because the walk starts at the root
  // element and would not reach them.
  std::vector<KELXMLDOMNode> nodes{document.GetDocumentNode(), KELXMLDOMNode()};
  // Nodes still to be visited. The walk takes the last one, records it with its attributes and
  // adds its children, so nested elements need no recursion. The visiting order does not matter to
  // the checks.
  std::vector<KELXMLDOMNode> pending{document.GetDocumentElement()};
  while (!pending.empty()) {
    KELXMLDOMNode node = pending.back();
    pending.pop_back();
    nodes.push_back(node);
    KELXMLDOMNamedNodeMap attributes = node.GetAttributes();
    for (int i = 0; i < attributes.GetLength(); ++i)
      nodes.push_back(attributes.Item(i));
    // A null node converts to false, which ends the loop after the last child.
    for (KELXMLDOMNode child = node.GetFirstChild(); child; child = child.GetNextSibling())
      pending.push_back(child);
  }
  // The document, the null node, settings with two attributes, the inner element with one, the
  // text, the comment, the processing instruction and plain make 11. Without this count, a walk
  // that missed nodes would let the comparisons below pass on too few of them.
  ASSERT_EQ(nodes.size(), 11u);
  for (const KELXMLDOMNode &node : nodes) {
    EXPECT_EQ(node.GetNodeNameView(), node.GetNodeName().ConvertToUTF8());
    EXPECT_EQ(node.GetQualifiedNameView(), node.GetQualifiedName().ConvertToUTF8());
    EXPECT_EQ(node.GetNodeValueView(), node.GetNodeValue().ConvertToUTF8());
  }
  KELXMLDOMNode root = document.GetDocumentElement();
  EXPECT_EQ(root.GetNodeNameView(), "settings");
  EXPECT_EQ(root.GetQualifiedNameView(), "s:settings");
  // Item 0 is the namespace declaration, so the attribute "v" is item 1.
  EXPECT_EQ(root.GetAttributes().Item(1).GetNodeValueView(), "caf\xC3\xA9");
  EXPECT_EQ(root.GetFirstChild().GetFirstChild().GetNodeValueView(), "3");
  // Ten different names have to be accepted. "a1" is the beginning of "a10", so a check for
  // repeated names that compared only beginnings would fail here.
  ParseOrFail("<b a1=\"\" a2=\"\" a3=\"\" a4=\"\" a5=\"\" a6=\"\" a7=\"\" a8=\"\" a9=\"\" a10=\"\"/>");
}

TEST(KELXMLDOMNode, OnlyTheXmlnsAttributesDeclareNamespaces) {
  // "xmlnsx" starts like a declaration but is an ordinary attribute. The prefix "sx" is declared
  // before "s" and starts with it, so a lookup that compared only the first letters would resolve
  // "s:c" to the wrong URI.
  KELXMLDOMDocument document =
      ParseOrFail("<a xmlnsx=\"urn:not-default\" xmlns:sx=\"urn:sx\" xmlns:s=\"urn:s\"><b/><s:c/><sx:d/></a>");
  KELXMLDOMNode b = document.GetDocumentElement().GetFirstChild();
  EXPECT_EQ(b.GetNamespaceURI(), KELUnicodeString()) << "\"xmlnsx\" declares no default namespace";
  EXPECT_EQ(b.GetNextSibling().GetNamespaceURI(), KELUnicodeString("urn:s"));
  EXPECT_EQ(b.GetNextSibling().GetNextSibling().GetNamespaceURI(), KELUnicodeString("urn:sx"));
}

TEST(KELXMLDOMNode, TextContentJoinsTextAndCDataBelow) {
  KELXMLDOMDocument document =
      ParseOrFail("<a>one <b>two<!-- no --><c>three</c></b><![CDATA[ <four> ]]>&lt;&amp;&#233;<?pi x?></a>");
  KELXMLDOMNode root = document.GetDocumentElement();
  // The pieces are "one ", "two", "three", the CDATA text with its blanks, and the characters of
  // the three references. The comment and the processing instruction add nothing, although the
  // latter is a child node, as the last check shows.
  EXPECT_EQ(root.GetTextContent(), KELUnicodeString("one twothree <four> <&\xC3\xA9"));
  // The root element is the only source of text here, so the document node gives the same result.
  EXPECT_EQ(document.GetDocumentNode().GetTextContent(), root.GetTextContent());
  EXPECT_EQ(root.GetLastChild().GetNodeType(), KELXMLDOMNodeType::ProcessingInstruction);
}

TEST(KELXMLDOMNode, NullNodesAnswerWithNothing) {
  // A node built without a document. Navigation from it gives null nodes, lists are empty and
  // names are empty texts.
  KELXMLDOMNode null;
  EXPECT_TRUE(null.IsNull());
  EXPECT_EQ(null.GetNodeType(), KELXMLDOMNodeType::None);
  EXPECT_TRUE(null.GetFirstChild().IsNull());
  EXPECT_TRUE(null.GetParentNode().IsNull());
  EXPECT_EQ(null.GetChildNodes().GetLength(), 0);
  EXPECT_EQ(null.GetElementsByTagName("*").GetLength(), 0);
  EXPECT_EQ(null.GetNodeName(), KELUnicodeString());
  KELXMLDOMDocument none;
  EXPECT_TRUE(none.GetDocumentElement().IsNull());
  EXPECT_EQ(none.GetElementsByTagNameNS("*", "*").GetLength(), 0);
}

TEST(KELXMLDOMNode, NodesKeepTheirDocumentAlive) {
  // Declared outside the block so that it outlives the document handle. After the block, this list
  // is all that still refers to the parsed tree.
  KELXMLDOMNodeList list;
  {
    KELXMLDOMDocument document = ParseOrFail("<a><b name=\"kept\">text</b></a>");
    list = document.GetElementsByTagName("b");
  }
  ASSERT_EQ(list.GetLength(), 1);
  EXPECT_EQ(list.Item(0).GetAttribute("name"), KELUnicodeString("kept"));
  EXPECT_EQ(list.Item(0).GetFirstChild().GetNodeValue(), KELUnicodeString("text"));
}

namespace {
// A text that must be refused, and the position the error must give. The tests put the file name
// in front of the position and compare the result with the start of the message.
struct ErrorCase {
  const char *text;
  const char *place; // ":line:column: "
};
// Columns count from 1, in characters and not bytes: in the second case the two accented letters
// take columns 6 and 7, which puts the "c" of the end tag in column 10, where bytes would give 12.
// A wrong end tag is reported at its name. A repeated attribute, an undeclared prefix or a bad
// byte in an attribute is reported at the element's name, and a bad byte in a text at the start of
// that text. Input that ends too early is reported just past its last character.
const ErrorCase ErrorCases[] = {
    {"<a>\n  <b></c>\n</a>", ":2:8: "},
    {"<a>\n  <b>\xC3\xA9\xC3\xA9</c>\n</a>", ":2:10: "},
    {"<a>\n <b x=\"1\" y=\"\" x=\"2\"/></a>", ":2:3: "},
    {"<a>\n<b>\n", ":2:4: "},
    {"<a/>\n<b/>", ":2:2: "},
    {"", ":1:1: "},
    {"<!-- only a comment -->", ":1:24: "},
    {"\xEF\xBB\xBF<a>\n\t<</a>", ":2:3: "},
    {"<a>\n <b>ok\xFF</b></a>", ":2:5: "},
    {"<a x\xED=\"1\"/>", ":1:2: "},
    {"<a x=\"\xC3\"/>", ":1:2: "},
    {"<a>\n  <u:b/></a>", ":2:4: "},
    {"<a xmlns:u=\"urn:u\"><b xmlns:u=\"\"><u:c/></b></a>", ":1:35: "},
    {"<a>\n <b u:x=\"1\"/></a>", ":2:3: "},
    {"<a xmlns:sx=\"urn:sx\">\n <s:b/></a>", ":2:3: "},
    {"<a xmlnss=\"urn:s\">\n <s:b/></a>", ":2:3: "},
    // Texts that character references make invalid, in a text otherwise valid.
    {"<a>\n <b>&#xD800;</b></a>", ":2:5: "},
    {"<a>\n <b x=\"&#xDFFF;\"/></a>", ":2:3: "},
    // A name repeated among many attributes, and among the first few.
    {"<a>\n <b a1=\"\" a2=\"\" a3=\"\" a4=\"\" a5=\"\" a6=\"\" a7=\"\" a8=\"\" a9=\"\" a1=\"\"/></a>", ":2:3: "},
    {"<a>\n <b a1=\"\" a2=\"\" a3=\"\" a4=\"\" a5=\"\" a6=\"\" a7=\"\" a7=\"\"/></a>", ":2:3: "},
};
} // namespace

TEST(KELXMLDOMDocumentBuilder, ParseErrorsGiveFileLineAndColumn) {
  KELSmartPtr<KELXMLDOMDocumentBuilder> builder;
  ASSERT_EQ(CreateKELIXMLDOMDocumentBuilder(CLSID_XML4C5_DOM, builder), S_OK);
  // One builder serves all the cases, so each failure has to replace the message of the one
  // before.
  for (const ErrorCase &c : ErrorCases) {
    // Starts from a document that parsed, so the null check below proves that the failed parse
    // cleared it and did not merely leave it empty.
    KELXMLDOMDocument document = ParseOrFail("<kept/>");
    // The last argument only names the source in messages; no file of that name is opened.
    EXPECT_EQ(builder->ParseText(c.text, document, NoValidation, "page.xml"), E_FAIL) << c.text;
    EXPECT_TRUE(document.IsNull()) << "a failed parse leaves no document";
    KELString error = builder->GetLastError();
    EXPECT_TRUE(error.StartsWith(KELString("page.xml") + c.place)) << c.text << " gave " << error;
    // The wording is left open, but something has to follow the position.
    EXPECT_GT(error.GetLengthInChar(), KELString(KELString("page.xml") + c.place).GetLengthInChar())
        << "the error says what is wrong";
  }
}

TEST(KELXMLDOMDocumentBuilder, ParsesFilesAndNamesTheFileWhenItCannot) {
  KELTempDir dir;
  dir.Write("SettingsMetadata/Frame.xml", "<settings>\n  <attribute name=\"x\"><int/></attribute>\n</settings>\n");
  dir.Write("SettingsMetadata/Broken.xml", "<settings>\n  <attribute name=\"x\">\n</settings>\n");
  KELSmartPtr<KELXMLDOMDocumentBuilder> builder;
  ASSERT_EQ(CreateKELIXMLDOMDocumentBuilder(CLSID_XML4C5_DOM, builder), S_OK);

  KELXMLDOMDocument document;
  std::string good = (dir.Path() / "SettingsMetadata/Frame.xml").string();
  ASSERT_EQ(builder->Parse(KELUnicodeString(good.c_str()), document, NoValidation), S_OK) << builder->GetLastError();
  // A parse that succeeds leaves an empty error text.
  EXPECT_EQ(builder->GetLastError(), KELString());
  EXPECT_EQ(document.GetSourceName(), KELString(good));
  EXPECT_EQ(document.GetElementsByTagName("attribute").GetLength(), 1);

  std::string broken = (dir.Path() / "SettingsMetadata/Broken.xml").string();
  // The same document variable still holds the file parsed above, and the failure has to clear it.
  EXPECT_EQ(builder->Parse(KELUnicodeString(broken.c_str()), document, NoValidation), E_FAIL);
  EXPECT_TRUE(document.IsNull());
  EXPECT_TRUE(builder->GetLastError().StartsWith(broken + ":3:")) << builder->GetLastError();

  std::string utf16 = (dir.Path() / "SettingsMetadata/Wide.xml").string();
  // UTF-16 in little-endian order with its byte order mark. The length is passed because the text
  // contains zero bytes, at which a plain C string would end: 2 bytes for the mark and 2 for each
  // of 8 characters make 18.
  dir.Write("SettingsMetadata/Wide.xml", std::string("\xFF\xFE<\0a\0>\0\xE9\0<\0/\0a\0>\0", 18));
  ASSERT_EQ(builder->Parse(KELUnicodeString(utf16.c_str()), document), S_OK) << builder->GetLastError();
  EXPECT_EQ(document.GetDocumentElement().GetTextContent(), KELUnicodeString("\xC3\xA9"));

  std::string missing = (dir.Path() / "SettingsMetadata/Missing.xml").string();
  EXPECT_EQ(builder->Parse(KELUnicodeString(missing.c_str()), document), E_FAIL);
  // When the file cannot be read there is no position to give, so the message follows the name
  // directly.
  EXPECT_TRUE(builder->GetLastError().StartsWith(missing + ": ")) << builder->GetLastError();
  // A directory exists under its path but is refused like a missing file.
  EXPECT_EQ(builder->Parse(KELUnicodeString((dir.Path() / "SettingsMetadata").c_str()), document), E_FAIL);
  EXPECT_EQ(builder->Parse(KELUnicodeString(""), document), E_FAIL);
}

// A file is parsed in the buffer it is read into: a broken one is reported
// as its text is, and a good one's nodes outlive the builder and the document.
TEST(KELXMLDOMDocumentBuilder, AFileTellsWhatItsTextTells) {
  KELTempDir dir;
  KELSmartPtr<KELXMLDOMDocumentBuilder> builder;
  ASSERT_EQ(CreateKELIXMLDOMDocumentBuilder(CLSID_XML4C5_DOM, builder), S_OK);
  std::string path = (dir.Path() / "page.xml").string();
  for (const ErrorCase &c : ErrorCases) {
    // The same path is written again in each round, so the file has to be read anew every time.
    dir.Write("page.xml", c.text);
    KELXMLDOMDocument document;
    EXPECT_EQ(builder->Parse(KELUnicodeString(path.c_str()), document, NoValidation), E_FAIL) << c.text;
    EXPECT_TRUE(document.IsNull());
    // Copied before the next call, which replaces the builder's message.
    KELString fromFile = builder->GetLastError();
    // Passing the path as the source name makes the two messages comparable in full, wording
    // included.
    builder->ParseText(c.text, document, NoValidation, KELString(path));
    EXPECT_EQ(fromFile, builder->GetLastError()) << c.text;
  }

  // References become shorter when decoded, for example the five characters of "&amp;" turn into
  // one. With names, values and text in one buffer, each must still read back complete and
  // separate from its neighbours.
  dir.Write("page.xml", "<s:a xmlns:s=\"urn:s\">\r\n <s:b name=\"caf\xC3\xA9 &amp; co\">one&lt;two</s:b></s:a>");
  // Declared outside the block so that it outlives both the builder and the document handle.
  KELXMLDOMNodeList found;
  {
    KELSmartPtr<KELXMLDOMDocumentBuilder> once;
    ASSERT_EQ(CreateKELIXMLDOMDocumentBuilder(CLSID_XML4C5_DOM, once), S_OK);
    KELXMLDOMDocument document;
    ASSERT_EQ(once->Parse(KELUnicodeString(path.c_str()), document, NoValidation), S_OK) << once->GetLastError();
    found = document.GetElementsByTagNameNS("urn:s", "b");
  }
  ASSERT_EQ(found.GetLength(), 1);
  EXPECT_EQ(found.Item(0).GetAttribute("name"), KELUnicodeString("caf\xC3\xA9 & co"));
  EXPECT_EQ(found.Item(0).GetTextContent(), KELUnicodeString("one<two"));
  EXPECT_EQ(found.Item(0).GetQualifiedNameView(), "s:b");
}

TEST(KELXMLDOMDocumentBuilder, DocumentTypeDeclarationsExpandNothing) {
  KELTempDir dir;
  dir.Write("secret.txt", "TOP-SECRET");
  std::string secret = (dir.Path() / "secret.txt").string();
  // The entities cover a file by absolute address, the same file by relative name, nested internal
  // text and a declaration fetched from a server. Fully expanded, lol3 would be 10 times 10 copies
  // of a three-letter word, or 300 characters.
  std::string text = "<?xml version=\"1.0\"?>\n"
                     "<!DOCTYPE a [\n"
                     "  <!ENTITY file SYSTEM \"file://" +
                     secret +
                     "\">\n"
                     "  <!ENTITY relative SYSTEM \"secret.txt\">\n"
                     "  <!ENTITY lol \"lol\">\n"
                     "  <!ENTITY lol2 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">\n"
                     "  <!ENTITY lol3 \"&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;\">\n"
                     "  <!ENTITY % remote SYSTEM \"http://localhost:1/evil.dtd\"> %remote;\n"
                     "]>\n"
                     "<a v=\"&lol;\"><b>&file;</b><c>&relative;</c><d>&lol3;</d><e>&amp;&#65;</e></a>";
  // Written next to secret.txt, so the relative name would lead to a real file if it were
  // followed.
  dir.Write("doc.xml", text);
  KELSmartPtr<KELXMLDOMDocumentBuilder> builder;
  ASSERT_EQ(CreateKELIXMLDOMDocumentBuilder(CLSID_XML4C5_DOM, builder), S_OK);
  KELXMLDOMDocument document;
  // The references do not make the parse fail; they are kept as plain text.
  ASSERT_EQ(builder->Parse(KELUnicodeString((dir.Path() / "doc.xml").c_str()), document, NoValidation), S_OK)
      << builder->GetLastError();
  KELXMLDOMNode root = document.GetDocumentElement();
  EXPECT_FALSE(root.GetTextContent().Contains("TOP-SECRET"));
  // Only the last element changes: "&amp;" becomes "&" and "&#65;" becomes "A".
  EXPECT_EQ(root.GetTextContent(), KELUnicodeString("&file;&relative;&lol3;&A"))
      << "declared entities stay as written; predefined and character references are replaced";
  EXPECT_EQ(root.GetAttribute("v"), KELUnicodeString("&lol;"));
  KELXMLDOMNodeList top = document.GetDocumentNode().GetChildNodes();
  ASSERT_EQ(top.GetLength(), 1) << "the declaration leaves no node";
  EXPECT_EQ(top.Item(0), root);
}

TEST(KELXMLDOMDocumentBuilder, OptionsAndParserClass) {
  KELSmartPtr<KELXMLDOMDocumentBuilder> builder;
  // An unknown parser class is refused and leaves the pointer empty. A null class name is refused
  // with the same code.
  EXPECT_EQ(CreateKELIXMLDOMDocumentBuilder("SomeOtherParser", builder), E_FAIL);
  EXPECT_FALSE(builder);
  EXPECT_EQ(CreateKELIXMLDOMDocumentBuilder(nullptr, builder), E_FAIL);
  ASSERT_EQ(CreateKELIXMLDOMDocumentBuilder(CLSID_XML4C5_DOM, builder), S_OK);
  EXPECT_TRUE(builder->IsA("KELXMLDOMDocumentBuilder"));

  // The result codes tell two kinds of refusal apart: E_NOTIMPL for a known option whose value is
  // not supported, and E_INVALIDARG for a value that makes no sense or an unknown option name. The
  // message must contain the given wording.
  struct Case {
    KELXMLDOMParseOptions options;
    HRESULT expected;
    const char *wording;
  } cases[] = {
      {{}, S_OK, ""},
      {{{"KELDoValidation", "false"}}, S_OK, ""},
      {{{"KELDoValidation", "true"}}, E_NOTIMPL, "validation"},
      {{{"KELDoValidation", "maybe"}}, E_INVALIDARG, "\"maybe\""},
      {{{"KELDoNamespaces", "true"}}, E_INVALIDARG, "unknown parse option \"KELDoNamespaces\""},
  };
  for (const Case &c : cases) {
    KELXMLDOMDocument document;
    EXPECT_EQ(builder->ParseText("<a/>", document, c.options), c.expected) << c.wording;
    // FAILED is true for both error codes and false for S_OK, so one line checks both directions:
    // a document exists exactly when the parse succeeded.
    EXPECT_EQ(document.IsNull(), FAILED(c.expected));
    EXPECT_TRUE(builder->GetLastError().Contains(c.wording)) << builder->GetLastError();
  }
}

TEST(KELXMLDOMDocumentBuilder, AFifoNamedAsAFileIsRefusedWithoutWaiting) {
  KELTempDir dir;
  std::string fifo = (dir.Path() / "Frame.xml").string();
  // The owner may read and write, so missing permissions cannot be the reason for the refusal.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  KELSmartPtr<KELXMLDOMDocumentBuilder> builder;
  ASSERT_EQ(CreateKELIXMLDOMDocumentBuilder(CLSID_XML4C5_DOM, builder), S_OK);
  KELXMLDOMDocument document;
  // An ordinary blocking open of a FIFO for reading waits until something opens it for writing.
  // Nothing does so here, so a parser that opened it that way would hang this test instead of
  // failing it.
  EXPECT_EQ(builder->Parse(KELUnicodeString(fifo.c_str()), document, NoValidation), E_FAIL);
  EXPECT_EQ(builder->GetLastError(),
            KELString(fifo + ": the file cannot be opened: it is not a regular file (a FIFO, device or socket is "
                             "never read)"));
}
