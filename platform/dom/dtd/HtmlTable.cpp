// The element declarations of HTML 4.01 (Strict, Transitional and Frameset in one table)
// and the elements of the same era that browsers and the editor know besides. The format is
// read by DtdTable.cpp, which describes it.
#include "platform/dom/dtd/DtdTable.h"

// A mark on a token inside a macro takes effect wherever the macro is used, so one line gives
// different content for each variant. BODY reads for Strict as P, H1 to H6, UL, OL, PRE, DL, DIV,
// NOSCRIPT, BLOCKQUOTE, FORM, HR, TABLE, FIELDSET, ADDRESS and SCRIPT, because the ~ marks inside
// %list and %block drop DIR, MENU, CENTER, NOFRAMES and ISINDEX. Strict thus has no #PCDATA
// directly in BODY, while Transitional and Frameset read %flow, which brings it in through
// %inline.
const char* const kZynHtmlTable = R"TABLE(
@section html4
# Attribute sets
%coreattrs = id:id class style:stylesheet title:text
%i18n = lang:languagecode dir:(ltr|rtl)
%events = onclick:script ondblclick:script onmousedown:script onmouseup:script onmouseover:script onmousemove:script onmouseout:script onkeypress:script onkeydown:script onkeyup:script
%attrs = %coreattrs %i18n %events
%focus = accesskey:character tabindex:number onfocus:script onblur:script
%align = ~align:(left|center|right|justify)
%bodycolors = ~bgcolor:color ~text:color ~link:color ~vlink:color ~alink:color
%cellhalign = align:(left|center|right|justify|char) char:character charoff:length
%cellvalign = valign:(top|middle|bottom|baseline)
%IAlign = top middle bottom left right
%OLStyle = 1 a A i I
%ULStyle = disc square circle
%InputType = TEXT PASSWORD CHECKBOX RADIO SUBMIT RESET FILE HIDDEN IMAGE BUTTON
%Shape = rect circle poly default
%TFrame = void above below hsides lhs rhs vsides box border
%TRules = none groups rows cols all
%Scope = row col rowgroup colgroup
%frameattrs = longdesc:uri name src:uri frameborder:(1|0) marginwidth:pixels marginheight:pixels scrolling:(yes|no|auto)

# Element groups
%fontstyle = TT I B BIG SMALL ~U ~S ~STRIKE
%phrase = EM STRONG DFN CODE SAMP KBD VAR CITE ABBR ACRONYM
%special = A IMG ~APPLET OBJECT ~FONT ~BASEFONT BR SCRIPT MAP Q SUB SUP SPAN BDO ~IFRAME
%formctrl = INPUT SELECT TEXTAREA LABEL BUTTON
%inline = #PCDATA %fontstyle %phrase %special %formctrl
%heading = H1 H2 H3 H4 H5 H6
%list = UL OL ~DIR ~MENU
%block = P %heading %list PRE DL DIV ~CENTER NOSCRIPT ~NOFRAMES BLOCKQUOTE FORM ~ISINDEX HR TABLE FIELDSET ADDRESS
%flow = %block %inline
%headmisc = SCRIPT STYLE META LINK OBJECT

# E names | tags | content | attributes
E TT I B BIG SMALL EM STRONG DFN CODE SAMP KBD VAR CITE ABBR ACRONYM SUB SUP SPAN | -- | %inline | %attrs
~E U S STRIKE | -- | %inline | %attrs
E BDO | -- | %inline | %coreattrs lang:languagecode dir*:(ltr|rtl)
~E BASEFONT | -O | EMPTY | id:id size* color:color face
~E FONT | -- | %inline | %coreattrs %i18n size color:color face
E BR | -O | EMPTY | %coreattrs ~clear:(left|all|right|none)
E BODY | OO | ~%flow !%block !SCRIPT +INS +DEL | %attrs onload:script onunload:script ~background:uri %bodycolors
E ADDRESS | -- | %inline ~P | %attrs
E DIV | -- | %flow | %attrs %align
~E CENTER | -- | %flow | %attrs
E A | -- | %inline -A | %attrs charset:charset type:contenttype name href:uri hreflang:languagecode ~target:frametarget rel:linktypes rev:linktypes accesskey:character shape:(%Shape) coords:coords tabindex:number onfocus:script onblur:script
E MAP | -- | %block AREA | %attrs name*
E AREA | -O | EMPTY | %attrs shape:(%Shape) coords:coords href:uri ~target:frametarget nohref:! alt*:text tabindex:number accesskey:character onfocus:script onblur:script
E LINK | -O | EMPTY | %attrs charset:charset href:uri hreflang:languagecode type:contenttype rel:linktypes rev:linktypes media:mediadesc ~target:frametarget
E IMG | -O | EMPTY | %attrs src*:uri alt*:text longdesc:uri name height:length width:length usemap:uri ismap:! ~align:(%IAlign) ~border:pixels ~hspace:pixels ~vspace:pixels
E OBJECT | -- | PARAM %flow | %attrs declare:! classid:uri codebase:uri data:uri type:contenttype codetype:contenttype archive standby:text height:length width:length usemap:uri name tabindex:number ~align:(%IAlign) ~border:pixels ~hspace:pixels ~vspace:pixels
E PARAM | -O | EMPTY | id:id name* value valuetype:(DATA|REF|OBJECT) type:contenttype
~E APPLET | -- | PARAM %flow | %coreattrs codebase:uri archive code object alt:text name width*:length height*:length align:(%IAlign) hspace:pixels vspace:pixels
E HR | -O | EMPTY | %attrs ~align:(left|center|right) ~noshade:! ~size:pixels ~width:length
E P | -O | %inline | %attrs %align
E H1 H2 H3 H4 H5 H6 | -- | %inline | %attrs %align
E PRE | -- | %inline -IMG -OBJECT -BIG -SMALL -SUB -SUP ~-APPLET ~-FONT ~-BASEFONT | %attrs ~width:number
E Q | -- | %inline | %attrs cite:uri
E BLOCKQUOTE | -- | ~%flow !%block !SCRIPT | %attrs cite:uri
E INS DEL | -- | %flow | %attrs cite:uri datetime:datetime
E DL | -- | DT DD | %attrs ~compact:!
E DT | -O | %inline | %attrs
E DD | -O | %flow | %attrs
E OL | -- | LI | %attrs ~type:(%OLStyle) ~compact:! ~start:number
E UL | -- | LI | %attrs ~type:(%ULStyle) ~compact:!
~E DIR MENU | -- | LI -%block | %attrs compact:!
E LI | -O | %flow | %attrs ~type:(%ULStyle|%OLStyle) ~value:number
E FORM | -- | ~%flow !%block !SCRIPT -FORM | %attrs action*:uri method:(GET|POST) enctype:contenttype accept:contenttype name onsubmit:script onreset:script ~target:frametarget accept-charset:charset
E LABEL | -- | %inline -LABEL | %attrs for:idref accesskey:character onfocus:script onblur:script
E INPUT | -O | EMPTY | %attrs type:(%InputType) name value checked:! disabled:! readonly:! size maxlength:number src:uri alt usemap:uri ismap:! tabindex:number accesskey:character onfocus:script onblur:script onselect:script onchange:script accept:contenttype ~align:(%IAlign)
E SELECT | -- | OPTGROUP OPTION | %attrs name size:number multiple:! disabled:! tabindex:number onfocus:script onblur:script onchange:script
E OPTGROUP | -- | OPTION | %attrs disabled:! label*:text
E OPTION | -O | #PCDATA | %attrs selected:! disabled:! label:text value
E TEXTAREA | -- | #PCDATA | %attrs name rows*:number cols*:number disabled:! readonly:! tabindex:number accesskey:character onfocus:script onblur:script onselect:script onchange:script
E FIELDSET | -- | #PCDATA LEGEND %flow | %attrs
E LEGEND | -- | %inline | %attrs accesskey:character ~align:(top|bottom|left|right)
E BUTTON | -- | %flow -A -%formctrl -FORM -FIELDSET ~-ISINDEX ~-IFRAME | %attrs name value type:(button|submit|reset) disabled:! tabindex:number accesskey:character onfocus:script onblur:script
E TABLE | -- | CAPTION COL COLGROUP THEAD TFOOT TBODY | %attrs summary:text width:length border:pixels frame:(%TFrame) rules:(%TRules) cellspacing:length cellpadding:length ~align:(left|center|right) ~bgcolor:color datapagesize
E CAPTION | -- | %inline | %attrs ~align:(top|bottom|left|right)
E THEAD TFOOT | -O | TR | %attrs %cellhalign %cellvalign
E TBODY | OO | TR | %attrs %cellhalign %cellvalign
E COLGROUP | -O | COL | %attrs span:number width:multilength %cellhalign %cellvalign
E COL | -O | EMPTY | %attrs span:number width:multilength %cellhalign %cellvalign
E TR | -O | TH TD | %attrs %cellhalign %cellvalign ~bgcolor:color
E TH TD | -O | %flow | %attrs abbr:text axis headers:idrefs scope:(%Scope) rowspan:number colspan:number %cellhalign %cellvalign ~nowrap:! ~bgcolor:color ~width:length ~height:length
^E FRAMESET | -- | FRAMESET FRAME NOFRAMES | %coreattrs rows:multilength cols:multilength onload:script onunload:script
^E FRAME | -O | EMPTY | %coreattrs %frameattrs noresize:!
~E IFRAME | -- | %flow | %coreattrs %frameattrs align:(%IAlign) height:length width:length
&E NOFRAMES | -- | %flow -NOFRAMES | %attrs
^E NOFRAMES | -- | BODY %flow -NOFRAMES | %attrs
E HEAD | OO | TITLE BASE +%headmisc | %i18n profile:uri
E TITLE | -- | #PCDATA -%headmisc | %i18n
~E ISINDEX | -O | EMPTY | %coreattrs %i18n prompt:text
E BASE | -O | EMPTY | href:uri ~target:frametarget
E META | -O | EMPTY | %i18n http-equiv:name name:name content* scheme
E STYLE | -- | CDATA | %i18n type*:contenttype media:mediadesc title:text
E SCRIPT | -- | CDATA | charset:charset type*:contenttype src:uri defer:! event for ~language
E NOSCRIPT | -- | ~%flow !%block | %attrs
E HTML | OO | HEAD !BODY &BODY ^FRAMESET | %i18n ~version

@section extensions
# Elements of the era beyond HTML 4.01 that pages carry and the editor reads and writes.
%mediaattrs = name src:uri width:length height:length align:(%IAlign) hspace:pixels vspace:pixels border:pixels
E HTML | OO | HEAD BODY FRAMESET | %i18n version
E EMBED | -O | EMPTY | %coreattrs %mediaattrs type:contenttype pluginspage:uri pluginurl:uri hidden:(true|false) autostart:(true|false) loop:(true|false|infinite) volume:number controls units palette
E NOEMBED | -- | %flow | %attrs
E BLINK NOBR | -- | %inline | %attrs
E WBR | -O | EMPTY | %coreattrs
E MARQUEE | -- | %flow | %attrs behavior:(scroll|slide|alternate) bgcolor:color direction:(left|right|up|down) height:length width:length hspace:pixels vspace:pixels loop:number scrollamount:number scrolldelay:number truespeed:!
E RUBY | -- | #PCDATA RB RT RP RTC %inline | %attrs
E RTC | -O | RT %inline | %attrs
E RB | -O | %inline | %attrs
E RT | -O | %inline | %attrs rbspan:number
E RP | -O | #PCDATA | %attrs
E BGSOUND | -O | EMPTY | id:id src:uri loop:number balance:number volume:number
E LAYER ILAYER | -- | %flow | %coreattrs name left:number top:number pagex:number pagey:number src:uri z-index:number above below width:length height:length clip visibility:(show|hide|inherit) bgcolor:color background:uri onmouseover:script onmouseout:script onfocus:script onblur:script onload:script
E NOLAYER | -- | %flow | %attrs
E SPACER | -O | EMPTY | type:(horizontal|vertical|block) size:pixels width:pixels height:pixels align:(%IAlign)
E MULTICOL | -- | %flow | %attrs cols:number gutter:pixels width:length
E XMP LISTING PLAINTEXT | -- | CDATA | %attrs
E COMMENT | -- | CDATA |
E ZYN:MOBILE | -O | EMPTY | %coreattrs img:uri alt:text width:length height:length
E KEYGEN | -O | EMPTY | %coreattrs name challenge keytype:(rsa|dsa|ec) disabled:! autofocus:!
# Attributes of the era on HTML 4.01 elements.
A BODY | leftmargin:pixels topmargin:pixels marginwidth:pixels marginheight:pixels bgproperties:(fixed)
A TABLE | height:length background:uri bordercolor:color bordercolorlight:color bordercolordark:color
A TD TH | background:uri bordercolor:color
A TR | bordercolor:color
A IMG | lowsrc:uri
A FRAMESET | border:pixels frameborder:(1|0|yes|no) framespacing:pixels bordercolor:color
A FRAME | bordercolor:color
A FONT | point-size:number weight:number
+inline EMBED BLINK NOBR WBR MARQUEE RUBY SPACER LAYER ILAYER BGSOUND KEYGEN COMMENT ZYN:MOBILE
+block NOEMBED NOLAYER MULTICOL XMP LISTING PLAINTEXT
+head BGSOUND

@section server
# Attributes of the server-side and editor kinds, which the DOM's own type declares from the
# element table (without attributes) before this section is read.
%bool = true false
A JSP:INCLUDE | page*:uri flush:(%bool)
A JSP:FORWARD | page*:uri
A JSP:PLUGIN | type*:(bean|applet) code* codebase*:uri align:(%IAlign) archive height:length hspace:pixels jreversion name vspace:pixels width:length nspluginurl:uri iepluginurl:uri
A JSP:USEBEAN | id* scope:(page|request|session|application) class type beanName
A JSP:SETPROPERTY | name* property* param value
A JSP:GETPROPERTY | name* property*
A JSP:PARAM | name* value*
A JSP:DIRECTIVE.PAGE | language extends import session:(%bool) buffer autoFlush:(%bool) isThreadSafe:(%bool) info errorPage:uri isErrorPage:(%bool) contentType:contenttype pageEncoding:charset
A JSP:DIRECTIVE.INCLUDE | file*:uri
A JSP:DIRECTIVE.TAGLIB | uri*:uri prefix*
A ZYN:FLASH ZYN:MOVIE ZYN:SOUND | %coreattrs file:uri width:length height:length
)TABLE";
