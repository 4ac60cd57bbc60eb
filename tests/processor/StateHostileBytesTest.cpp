/*
 * Feeds the processor's state restore a long list of hostile or malformed framed blocks, then a
 * set of legal variations of the XML JUCE writes. Each case is built with the fixture helpers
 * entry, params and frame (or frameWithLength), paired with the values it is expected to change.
 * Every case runs through expectRestoresOnly, which restores the block into a processor already
 * holding changedValues(). Most hostile cases also carry a valid drive entry, so an empty change
 * set shows that the whole block was refused rather than partly applied.
 */
#include "StateTestFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

using namespace testutil;
using namespace statefixtures;

namespace
{
// Concatenates piece the given number of times, reserving the full size first so that building
// 30,000 tags does not reallocate as it grows; a count of zero yields an empty string.
std::string repeated (std::string_view piece, int times)
{
    std::string result;
    result.reserve (piece.size() * static_cast<size_t> (times));
    for (int i = 0; i < times; ++i)
        result += piece;
    return result;
}

// A valid state that would set cutoff and drive, spaced out to exactly the given text size.
std::string validStateOfSize (size_t size)
{
    // The head holds two real entries, so a state of any size produced here would change cutoff
    // and drive if it were accepted; only the padding differs between sizes.
    const auto head = std::string ("<PARAMS>") + entry ("cutoff", "500") + entry ("drive", "6");
    const std::string tail = "</PARAMS>";
    // Pads with spaces between the entries and the 9-byte closing tag so the text is exactly size
    // bytes long. For example, 64 * 1024 gives 65,536 bytes in total. The size must be at least
    // head plus tail, or the unsigned subtraction wraps.
    return head + std::string (size - head.size() - tail.size(), ' ') + tail;
}

// One restore scenario: a label for failure traces, the framed bytes to restore, and the parameter
// values the restore is expected to change.
struct Case
{
    const char* name;
    juce::MemoryBlock block;
    Values changes; // what the state changes; empty when it must change nothing
};

// Starts from changedValues() rather than defaults, so a refused state is told apart from one that
// reset parameters. The expected outcome is changedValues() with c.changes laid over it, and
// SCOPED_TRACE tags any failure with the case name, since all cases share one loop.
void expectRestoresOnly (const Case& c)
{
    SCOPED_TRACE (c.name);
    ZylAudioProcessor processor;
    setAll (processor, changedValues());
    restoreState (processor, c.block);
    expectRestoredEverywhere (processor, withChanges (changedValues(), c.changes));
}
} // namespace

TEST (StateHostileBytes, ReproducersRestoreNothing)
{
    // Each of these once crashed, hung, read freed or foreign memory, or let a wrong value in;
    // now each is refused quickly (one pass, fixed stack) or reads as a value that is kept.
    // A valid drive entry sits beside most hostile parts: a state is taken whole or not at all.
    const auto drive = entry ("drive", "6");
    // Used where a complete valid state is followed by hostile bytes, so accepting the block would
    // visibly change both cutoff and drive.
    const auto valid = params (entry ("cutoff", "500") + drive);
    // Every expected change set is empty. The two nesting cases straddle the size cap: 30,000
    // seven-byte <PARAM> tags make 210,000 bytes, while 9,000 <X> plus 9,000 </X> make about
    // 63,000 bytes, so depth must be refused on its own. The oversize pair uses 65,537 bytes, one
    // past the size the other test accepts, once with an honest length field and once with one far
    // beyond the block.
    const Case cases[] = {
        { "30,000-deep nesting", frame ("<PARAMS>" + repeated ("<PARAM>", 30000) + "</PARAMS>"), {} },
        { "9,000-deep nesting within the size cap",
          frame ("<PARAMS>" + drive + repeated ("<X>", 9000) + repeated ("</X>", 9000) + "</PARAMS>"),
          {} },
        { "PARAM inside PARAM",
          frame (params ("<PARAM id=\"cutoff\" value=\"500\">" + entry ("cutoff", "nan") + "</PARAM>" + drive)),
          {} },
        { "self-referencing DTD entity",
          frame ("<?xml version=\"1.0\"?><!DOCTYPE PARAMS [<!ENTITY a \"&a;\">]><PARAMS>" + entry ("cutoff", "&a;") +
                 drive + "</PARAMS>"),
          {} },
        { "DTD without entities", frame ("<!DOCTYPE PARAMS><PARAMS>" + drive + "</PARAMS>"), {} },
        { "processing instruction followed by text", frame ("<?a?>b<PARAMS>" + drive + "</PARAMS>"), {} },
        { "processing instruction inside the root", frame (params (drive + "<?a?>b")), {} },
        { "processing instruction other than the declaration",
          frame ("<?pi data?><PARAMS>" + drive + "</PARAMS>"),
          {} },
        { "declaration that is not the first thing",
          frame ("<PARAMS>" + drive + "<?xml version=\"1.0\"?></PARAMS>"),
          {} },
        { "invalid UTF-8 at the very end", frame (valid + "\xc3"), {} },
        { "truncated UTF-8 sequence at the very end", frame (valid + "\xe2\x82"), {} },
        { "overlong UTF-8 in an id", frame (params (drive + entry ("cut\xc0\xafoff", "1"))), {} },
        { "UTF-8 surrogate in an id", frame (params (drive + entry ("\xed\xa0\x80", "1"))), {} },
        { "character reference at the very end", frame ("<PARAMS>" + drive + "<PARAM id=\"cutoff\" value=\"&#65"), {} },
        { "character reference without its semicolon", frame (params (drive + entry ("cutoff", "&#53;00&#48"))), {} },
        { "reference to NUL", frame (params (drive + entry ("x&#0;", "1"))), {} },
        { "reference to a surrogate", frame (params (drive + entry ("x&#xD800;", "1"))), {} },
        { "reference beyond U+10FFFF", frame (params (drive + entry ("x&#x110000;", "1"))), {} },
        { "reference with nine digits", frame (params (drive + entry ("x&#000000065;", "1"))), {} },
        { "undefined named entity", frame (params (drive + entry ("x&nbsp;", "1"))), {} },
        { "bare ampersand", frame (params (drive + entry ("a&b", "1"))), {} },
        { "exponent beyond any integer", frame (params (entry ("cutoff", "5e4294967296"))), {} },
        { "base64 value with a negative size", frame (params (entry ("cutoff", "base64:-1.AAAA"))), {} },
        { "base64 value with a huge size", frame (params (entry ("cutoff", "base64:1300000000.AAAA"))), {} },
        { "base64 in another attribute",
          frame (params (drive + "<PARAM id=\"cutoff\" value=\"5\" blob=\"base64:-1.AAAA\"/>")),
          {} },
        { "base64 attribute on the root",
          frame ("<PARAMS blob=\"base64:1300000000.AAAA\">" + drive + "</PARAMS>"),
          {} },
        { "other tag with a matching id", frame (params ("<X id=\"cutoff\" value=\"nan\"/>" + drive)), {} },
        { "other tag after the entries", frame (params (drive + "<JUNK/>")), {} },
        { "two value attributes, finite first",
          frame (params ("<PARAM id=\"cutoff\" value=\"500\" value=\"nan\"/>" + drive)),
          {} },
        { "two value attributes, finite last",
          frame (params ("<PARAM id=\"cutoff\" value=\"nan\" value=\"500\"/>" + drive)),
          {} },
        { "two id attributes", frame (params ("<PARAM id=\"cutoff\" id=\"mix\" value=\"1\"/>" + drive)), {} },
        { "two id attributes, other order",
          frame (params ("<PARAM id=\"mix\" id=\"cutoff\" value=\"1\"/>" + drive)),
          {} },
        { "PARAM without an id", frame (params (drive + "<PARAM value=\"1\"/>")), {} },
        { "attribute without quotes", frame (params (drive + "<PARAM id=cutoff value=\"1\"/>")), {} },
        { "attributes without a space between", frame (params (drive + "<PARAM id=\"cutoff\"value=\"1\"/>")), {} },
        { "< inside a value", frame (params (drive + "<PARAM id=\"cutoff\" value=\"<1\"/>")), {} },
        { "control character inside a value", frame (params (drive + entry ("cutoff", "5\x01"))), {} },
        { "comment", frame (params ("<!-- kept? -->" + drive)), {} },
        { "CDATA", frame (params ("<![CDATA[x]]>" + drive)), {} },
        { "text in the root", frame (params ("text" + drive)), {} },
        { "text inside a PARAM", frame (params ("<PARAM id=\"cutoff\" value=\"500\">5</PARAM>" + drive)), {} },
        { "mismatched closing tag", frame (params ("<PARAM id=\"cutoff\" value=\"500\"></PARAMS>" + drive)), {} },
        { "unclosed root", frame ("<PARAMS>" + drive), {} },
        { "second root", frame (valid + "<PARAMS/>"), {} },
        { "text after the root", frame (valid + "x"), {} },
        { "zero byte inside the root", frame ("<PARAMS>" + drive + std::string (1, '\0') + "</PARAMS>"), {} },
        { "oversize state", frame (validStateOfSize (64 * 1024 + 1)), {} },
        { "oversize state with a length field beyond the block",
          frameWithLength (validStateOfSize (64 * 1024 + 1), 0x7fffffff),
          {} },
    };

    // Each call builds its own processor, so the outcome of one case cannot leak into the next.
    for (const auto& c : cases)
        expectRestoresOnly (c);
}

// Each case must set exactly cutoff 500 and drive 6, or nothing for the empty roots. This shows
// that the checks refusing hostile bytes still let these forms through.
TEST (StateHostileBytes, EveryFormOfTheWrittenShapeStillLoads)
{
    // Variations that standard XML allows around what JUCE writes, all of which JUCE read before.
    const Values both{ { "cutoff", 500.0f }, { "drive", 6.0f } };
    const auto valid = params (entry ("cutoff", "500") + entry ("drive", "6"));
    // The frame is complete before these five bytes, which sit after its closing zero and are
    // expected to be ignored.
    juce::MemoryBlock withTrailingBytes = frame (valid);
    withTrailingBytes.append ("JUNK\xff", 5);

    // Tag names match without regard to case, as the mixed Params, param, Param and PARAM case
    // shows. The number forms trace as +5e2 = 500, 0.6E+1 = 6, 500. = 500 and .06e2 = 6. An
    // over-large length field is tolerated here because the text is otherwise complete, and a
    // state of exactly 65,536 bytes loads while one byte more is refused.
    const Case cases[] = {
        { "as written", frame (valid), both },
        { "no declaration", frame ("<PARAMS>" + entry ("cutoff", "500") + entry ("drive", "6") + "</PARAMS>"), both },
        { "declaration with standalone",
          frame ("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<PARAMS>" + entry ("cutoff", "500") +
                 entry ("drive", "6") + "</PARAMS>\n"),
          both },
        { "letter case of the tags",
          frame ("<Params><param id=\"cutoff\" value=\"500\"/><Param id=\"drive\" value=\"6\"></PARAM></params>"),
          both },
        { "single quotes, spaces and line breaks",
          frame ("<PARAMS>\n\t<PARAM  id = 'cutoff'\r\n value='500' />\n\t<PARAM\tvalue=\"6\" id=\"drive\" ></PARAM "
                 ">\n</PARAMS >"),
          both },
        { "escaped ids", frame (params (entry ("c&#117;toff", "500") + entry ("&#x64;rive", "6"))), both },
        { "escapes and UTF-8 in unknown ids",
          frame (params (entry ("&amp;&lt;&gt;&quot;&apos;", "1") + entry ("\xc3\xbc\xf0\x9f\x8e\x9b", "2") +
                         entry ("&#x1F39B;&#233;", "3") + entry ("cutoff", "500") + entry ("drive", "6"))),
          both },
        { "number forms", frame (params (entry ("cutoff", "+5e2") + entry ("drive", "0.6E+1"))), both },
        { "more number forms", frame (params (entry ("cutoff", "500.") + entry ("drive", ".06e2"))), both },
        { "length field beyond the block", frameWithLength (valid, 0x7fffffff), both },
        { "bytes after the closing zero", withTrailingBytes, both },
        { "empty root", frame ("<PARAMS/>"), {} },
        { "root without entries", frame (params ("")), {} },
        { "state of exactly the size cap", frame (validStateOfSize (64 * 1024)), both },
    };

    for (const auto& c : cases)
        expectRestoresOnly (c);
}
