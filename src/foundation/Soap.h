#pragma once
// Posting SOAP envelopes and cutting values out of tagged replies by plain
// searching (no parser): the content of the n-th element of a name, or the
// value of an attribute of its opening tag. Positions are 1-based.

#include <QString>

// Posts the envelope to url ("Content-Type: text/xml; charset=utf-8" and the
// SOAPAction header) and returns the reply body. A failure comes back as
// "Error: <number> - <description>": transport failures and the time-out with
// the negative libcurl code, replies with an HTTP error status with the status.
// An envelope that is not well-formed XML is posted empty.
QString SoapPostXml(const QString& url, const QString& soapAction, const QString& envelope);
// Seconds a post may take in all (connecting included) before it fails; default 60.
void SetSoapTimeout(int seconds);
int SoapTimeout();

// Start of the content of the nth element named by spec ("td") at or after
// start, or of the attribute area of its opening tag when spec names an
// attribute ("td|class"); end receives where the content or area ends.
// nth 0 counts as 1, start 0 as 1; a limit above 0 is a position the element
// must not pass. -1: not found; -2: not closed.
int XmlTagPos(const QString& text, const QString& spec, int nth, int start, int limit, int& end);
// The element's content (tags inside it kept) or the attribute's value; ""
// when not found. A limit of -1 comes back holding the element's end, so that
// a caller can walk rows of a table.
QString XmlTagValue(const QString& text, const QString& spec, int nth, int start, int& limit);
QString XmlTagValue(const QString& text, const QString& spec, int nth = 1, int start = 0);
// The first element's content when the text holds "<tag", else the text.
QString XmlTagOrText(const QString& text, const QString& tag);
