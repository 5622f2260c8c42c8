/*
 * Supplies a ready-made XML order and an XSD that accepts it, each built as a string literal on
 * every call. The XML page hands them to its two input panes as samples. The two texts depend on
 * each other, so an element added to one has to be allowed by the other.
 */
#pragma once

#include <QString>

namespace dexaro::xmlsamples {

// An order on one line, with a comment, mixed content and preserved spaces.
inline QString document()
{
    // The literals join into one string, with line breaks only after the declaration, the comment
    // and the closing tag. The children must stay in the order customer, items, note, code, count,
    // because the schema lists them in a sequence.
    return QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- An order from the shop -->\n"
        "<order id=\"7\"><customer>Mira</customer><items><item sku=\"A-1\">Pen</item>"
        "<item sku=\"B-2\">Notebook</item></items><note>Leave it <b>at the door</b>, please.</note>"
        "<code xml:space=\"preserve\">  A  B  </code><count>2</count></order>\n");
}

// The schema the sample order matches (no raw string: moc reads "//" in
// one as a comment).
inline QString schema()
{
    // The anyAttribute with skip lets xml:space stand on code without a declaration for it. The
    // count of 2 passes as a positiveInteger where 0 would fail, and items needs at least one item
    // because minOccurs defaults to 1.
    return QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">\n"
        "  <xs:element name=\"order\">\n"
        "    <xs:complexType>\n"
        "      <xs:sequence>\n"
        "        <xs:element name=\"customer\" type=\"xs:string\"/>\n"
        "        <xs:element name=\"items\">\n"
        "          <xs:complexType>\n"
        "            <xs:sequence>\n"
        "              <xs:element name=\"item\" maxOccurs=\"unbounded\">\n"
        "                <xs:complexType>\n"
        "                  <xs:simpleContent>\n"
        "                    <xs:extension base=\"xs:string\">\n"
        "                      <xs:attribute name=\"sku\" type=\"xs:string\" use=\"required\"/>\n"
        "                    </xs:extension>\n"
        "                  </xs:simpleContent>\n"
        "                </xs:complexType>\n"
        "              </xs:element>\n"
        "            </xs:sequence>\n"
        "          </xs:complexType>\n"
        "        </xs:element>\n"
        "        <xs:element name=\"note\" minOccurs=\"0\">\n"
        "          <xs:complexType mixed=\"true\">\n"
        "            <xs:sequence>\n"
        "              <xs:element name=\"b\" type=\"xs:string\" minOccurs=\"0\"/>\n"
        "            </xs:sequence>\n"
        "          </xs:complexType>\n"
        "        </xs:element>\n"
        "        <xs:element name=\"code\" minOccurs=\"0\">\n"
        "          <xs:complexType>\n"
        "            <xs:simpleContent>\n"
        "              <xs:extension base=\"xs:string\">\n"
        "                <xs:anyAttribute namespace=\"http://www.w3.org/XML/1998/namespace\"\n"
        "                                 processContents=\"skip\"/>\n"
        "              </xs:extension>\n"
        "            </xs:simpleContent>\n"
        "          </xs:complexType>\n"
        "        </xs:element>\n"
        "        <xs:element name=\"count\" type=\"xs:positiveInteger\"/>\n"
        "      </xs:sequence>\n"
        "      <xs:attribute name=\"id\" type=\"xs:int\" use=\"required\"/>\n"
        "    </xs:complexType>\n"
        "  </xs:element>\n"
        "</xs:schema>\n");
}

} // namespace dexaro::xmlsamples
