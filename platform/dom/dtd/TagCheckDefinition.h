// Tag-check definition files (extension "EAL"): what a target accepts, as an XML file of
// our own that names a built-in document type as its base and restricts or extends it.
//
//   <tag-check-definition version="1" name="My phone" base="i-mode"
//                         family="i-mode" xml="false" restrict="false">
//     <images formats="GIF JPEG" max-width="240" max-height="320"/>
//     <element name="MARQUEE BLINK" remove="true"/>
//     <element name="TABLE" content="TR" restrict="true">
//       <attr name="BORDER" type="number"/>
//       <attr name="ALIGN" values="left center right"/>
//     </element>
//     <element name="TR" content="TD"/>
//     <element name="TD" content="#PCDATA BR IMG A FONT">
//       <attr name="BGCOLOR" values="_rgb"/>
//       <attr name="NOWRAP" type="boolean"/>
//       <attr name="TITLE"><value>one value</value><value>another value</value></attr>
//     </element>
//   </tag-check-definition>
//
// Root attributes, all optional: version (only "1"), name (default: the file's name without
// extension), base (a built-in type of zynFindDocumentType; default: an empty type),
// family (none, i-mode, ezweb, j-sky, iphone, ipad, mobile-web; default: the base's), xml
// (true or false; default: the base's), restrict (true: the base's elements that the file
// does not name are dropped).
// <images>: formats (separated by blanks or commas) replace the base's list; max-width and
// max-height in pixels, 0 for no limit.
// <element>: name (one or more, separated by blanks) declares the elements or changes the
// base's; remove="true" drops them; content lists the element names it may hold, "#PCDATA"
// for text, "-NAME" for one excluded at any depth (default for a new element: text only;
// for a base element: unchanged); empty="true" declares an element without content;
// restrict="true" drops the base's attributes that the entry does not name.
// <attr>: name (one or more); remove="true" drops it; type (a word of
// AttrType::dataTypeFromName: cdata, uri, number, color, boolean, ...); values (separated
// by blanks) and <value> children list the values it may take ("_rgb": any #RRGGBB);
// required="true". What the entry leaves out is taken from the base's attribute of that
// name (a given value list makes the type "enumerated" unless a type is given).
#pragma once

#include "platform/dom/DocumentType.h"

#include <string>
#include <string_view>

// Reads a definition from its text. A null reference, with a message in `error`, when the
// text is not a definition this library can read.
DocumentTypeRef zynReadTagCheckDefinition(std::string_view xml, const std::u16string& defaultName,
                                          std::u16string* error);
// Reads the definition file at `path`.
DocumentTypeRef zynLoadTagCheckDefinition(const std::u16string& path, std::u16string* error);
