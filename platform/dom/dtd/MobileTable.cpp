// The element declarations of the mobile targets: the Japanese mobile-telephone HTML of the
// three carriers' browsers and the additions of the smartphone and conversion-service
// targets. "=" takes the tags or the content of the element as the DOM's own document type
// ("HTML") declares it; content is then limited to the elements the target declares.
// The format is read by DtdTable.cpp, which describes it.
#include "platform/dom/dtd/DtdTable.h"

// "=" covers only tags and content; the attribute column has no such form, so a target's E line
// has to list each attribute it wants. Under i-mode, HTML, PRE and UL end with an empty column and
// get none, and id appears on OBJECT alone. TABLE cannot use "=" for its content: html4 gives it
// CAPTION, COL, COLGROUP, THEAD, TFOOT and TBODY, none of which j-sky declares, so nothing would
// be left to hold a row. j-sky therefore names TR directly, and ezweb names caption and tr.
const char* const kZynMobileTable = R"TABLE(
@section i-mode
%mcolor = _rgb black silver gray white maroon red purple fuchsia green lime olive yellow navy blue teal aqua
%mkey = 0 1 2 3 4 5 6 7 8 9 # *
%malign = left center right
%istyle = 1 2 3 4
E HTML HEAD TITLE BLOCKQUOTE CENTER DD DL DT PRE PLAINTEXT BLINK DIR MENU UL | = | = |
E META | = | = | http-equiv:name name:name content*
E BASE | = | = | href:uri
E BODY | = | = | bgcolor:(%mcolor) text:(%mcolor) link:(%mcolor) alink:(%mcolor) vlink:(%mcolor)
E A | = | = | href:uri name accesskey:(%mkey) cti ijam utn:! telbook email kana ilet lcs:!
E MARQUEE | = | = | behavior:(scroll|slide|alternate) direction:(left|right) loop:number height:length width:length bgcolor:(%mcolor)
E BR | = | = | clear:(left|right|all)
E DIV P H1 H2 H3 H4 H5 H6 | = | = | align:(%malign)
E FONT | = | = | color:(%mcolor)
E FORM | = | = | action:uri method:(GET|POST) utn:!
E HR | = | = | align:(%malign) size:pixels width:length noshade:! color:(%mcolor)
E IMG | = | = | src*:uri alt:text align:(top|middle|bottom|left|right) width:length height:length hspace:pixels vspace:pixels
E INPUT | = | = | type:(TEXT|PASSWORD|CHECKBOX|RADIO|HIDDEN|SUBMIT|RESET) name value size maxlength:number checked:! accesskey:(%mkey) istyle:(%istyle)
E LI | = | = | type:(%ULStyle|%OLStyle) value:number
E OL | = | = | type:(%OLStyle) start:number
E OPTION | = | = | selected:! value
E SELECT | = | = | name size:number multiple:!
E TEXTAREA | = | = | name rows:number cols:number accesskey:(%mkey) istyle:(%istyle)
E OBJECT | = | = | declare:! id:id data:uri type:contenttype

@section j-sky
E HTML HEAD TITLE BLOCKQUOTE CENTER DD DL DT PRE PLAINTEXT BLINK DIR MENU UL | = | = |
E META | = | = | http-equiv:name name:name content*
E BASE | = | = | href:uri
E BODY | = | = | bgcolor:(%mcolor) text:(%mcolor) link:(%mcolor)
E A | = | = | href:uri name directkey:(%mkey) nonumber:!
E MARQUEE | = | = | behavior:(scroll|slide|alternate) direction:(left|right) loop:number height:length width:length bgcolor:(%mcolor)
E BR | = | = | clear:(left|right|all)
E DIV P H1 H2 H3 H4 H5 H6 | = | = | align:(%malign)
E FONT | = | = | color:(%mcolor)
E FORM | = | = | action:uri method:(GET|POST)
E HR | = | = | align:(%malign) size:pixels width:length noshade:! color:(%mcolor)
E IMG | = | = | src*:uri alt:text align:(top|middle|bottom|left|right) width:length height:length hspace:pixels vspace:pixels border:pixels
E INPUT | = | = | type:(TEXT|PASSWORD|CHECKBOX|RADIO|HIDDEN|SUBMIT|RESET) name value size maxlength:number checked:! directkey:(%mkey) nonumber:! mode:(hiragana|katakana|alphabet|numeric)
E LI | = | = | type:(%ULStyle|%OLStyle) value:number
E OL | = | = | type:(%OLStyle) start:number
E OPTION | = | = | selected:! value
E SELECT | = | = | name size:number multiple:!
E TEXTAREA | = | = | name rows:number cols:number mode:(hiragana|katakana|alphabet|numeric)
E TABLE | -- | TR | border:pixels width:length align:(%malign) bgcolor:(%mcolor) cellspacing:length cellpadding:length
E TR | = | = | align:(%malign) valign:(top|middle|bottom) bgcolor:(%mcolor)
E TD TH | = | = | align:(%malign) valign:(top|middle|bottom) colspan:number rowspan:number width:length height:length bgcolor:(%mcolor) nowrap:!

@section ezweb
%xcore = id:id class style:stylesheet title:text xml:lang:languagecode
%xalign = align:(%malign)
E html | = | = | xmlns:uri xml:lang:languagecode
E head | = | = | xml:lang:languagecode profile:uri
E title | = | = | xml:lang:languagecode
E meta | = | = | http-equiv:name name:name content* scheme
E link | = | = | %xcore charset:charset href:uri hreflang:languagecode rel:linktypes rev:linktypes type:contenttype media:mediadesc
E style | = | = | xml:lang:languagecode type*:contenttype media:mediadesc title:text xml:space:(preserve)
E base | = | = | href:uri
E body | = | = | %xcore bgcolor:(%mcolor) text:(%mcolor) link:(%mcolor) vlink:(%mcolor) alink:(%mcolor)
E a | = | = | %xcore accesskey:(%mkey) charset:charset href:uri hreflang:languagecode rel:linktypes rev:linktypes tabindex:number type:contenttype
E abbr acronym address cite code dfn em kbd samp span strong var b big i small dl dt dd ul fieldset legend caption | = | = | %xcore
E blockquote q | = | = | %xcore cite:uri
E br | = | = | %xcore clear:(left|right|all)
E div p h1 h2 h3 h4 h5 h6 | = | = | %xcore %xalign
E hr | = | = | %xcore %xalign size:pixels width:length noshade:!
E pre | = | = | %xcore xml:space:(preserve)
E ol | = | = | %xcore start:number type:(%OLStyle)
E li | = | = | %xcore value:number
E form | = | = | %xcore action*:uri method:(get|post) enctype:contenttype
E input | = | = | %xcore accesskey:(%mkey) checked:! maxlength:number name size src:uri tabindex:number type:(text|password|checkbox|radio|submit|reset|hidden) value istyle:(%istyle)
E label | = | = | %xcore accesskey:(%mkey) for:idref
E select | = | = | %xcore multiple:! name size:number tabindex:number
E option | = | = | %xcore selected:! value
E optgroup | = | = | %xcore label*:text
E textarea | = | = | %xcore accesskey:(%mkey) name rows*:number cols*:number tabindex:number istyle:(%istyle)
E table | -- | caption tr | %xcore summary:text width:length border:pixels
E tr | = | = | %xcore %xalign valign:(top|middle|bottom)
E td th | = | = | %xcore abbr:text axis colspan:number rowspan:number headers:idrefs scope:(row|col) %xalign valign:(top|middle|bottom)
E img | = | = | %xcore src*:uri alt*:text height:length width:length align:(top|middle|bottom|left|right) hspace:pixels vspace:pixels
E object | = | = | %xcore archive classid:uri codebase:uri codetype:contenttype data:uri declare:! height:length name standby:text tabindex:number type:contenttype width:length
E param | = | = | id:id name* type:contenttype value valuetype:(data|ref|object)
E bgsound | -O | EMPTY | src*:uri loop
+head bgsound

@section smartphone
# No applets on the smartphones.
-E APPLET

@section mobile web
# The mobile-web module's own element: a picture with its mobile alternative.
E ZYN:MOBILE | = | = | %coreattrs img:uri alt:text width:length height:length
+inline ZYN:MOBILE
)TABLE";
