//===- KELEnvironmentReferencesTest.cpp - "${NAME}" in text settings ------===//
#include "KELAfrEnvironmentReferences.h"
#include "KELTextsTestInstallation.h"

TEST(KELAfrEnvironmentReferences, ExpandsEveryReferenceAndEndsOnLoops) {
  KELTextsScopedVariable folder("KELTXT_FOLDER", "/scratch");
  KELTextsScopedVariable user("KELTXT_USER", "ann");
  // Each of these three values leads back to its own name, so an expansion that read its
  // insertions again would never end. With a single pass, "${KELTXT_PING}" becomes the value of
  // KELTXT_PING, "${KELTXT_PONG}", and stays that way.
  KELTextsScopedVariable self("KELTXT_SELF", "a${KELTXT_SELF}b");
  KELTextsScopedVariable ping("KELTXT_PING", "${KELTXT_PONG}");
  KELTextsScopedVariable pong("KELTXT_PONG", "${KELTXT_PING}!");
  // The value opens a reference that the text behind it could close. "${KELTXT_BRACE}KELTXT_USER}"
  // gives "${" followed by "KELTXT_USER}", and the result must not turn into "ann".
  KELTextsScopedVariable brace("KELTXT_BRACE", "${");
  struct Case {
    const char *text;
    const char *expanded;
  };
  const Case cases[] = {
      {"no reference", "no reference"},
      {"${KELTXT_FOLDER}/work", "/scratch/work"},
      {"${KELTXT_FOLDER}/${KELTXT_USER}/${KELTXT_FOLDER}", "/scratch/ann//scratch"},
      {"x${KELTXT_UNSET}y", "xy"},
      {"${KELTXT_FOLDER}/${KELTXT_USER", "/scratch/${KELTXT_USER"}, // unterminated: left as written
      {"$KELTXT_FOLDER {KELTXT_FOLDER}", "$KELTXT_FOLDER {KELTXT_FOLDER}"},
      {"${KELTXT_SELF}", "a${KELTXT_SELF}b"},            // a value naming itself is inserted once
      {"${KELTXT_PING}", "${KELTXT_PONG}"},              // so is a pair naming each other
      {"${KELTXT_BRACE}KELTXT_USER}", "${KELTXT_USER}"}, // an inserted "${" is not read again
      {"é${KELTXT_USER}ß", "éannß"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(KELAfrEnvironmentReferences::Expand(KELUnicodeString(c.text)), KELUnicodeString(c.expanded)) << c.text;
}

TEST(KELAfrEnvironmentReferences, KeptByTheItemOrByTheEnvironment) {
  EXPECT_FALSE(KELAfrEnvironmentReferences::AreKept("RuntimeValues"));
  EXPECT_TRUE(KELAfrEnvironmentReferences::AreKept("RuntimeValues KeepEnvVariable"));
  // Set only after the first two checks, because it holds for the rest of the scope and the first
  // check needs an environment without it.
  KELTextsScopedVariable keep("MePref_KeepEnvVariable", "");
  EXPECT_TRUE(KELAfrEnvironmentReferences::AreKept(""));
}
