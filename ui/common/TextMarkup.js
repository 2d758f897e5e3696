.pragma library
// Operator texts for the message widgets: some callers mark up their text
// (<br>, <b>, <p>), most pass plain text with line feeds. Plain text is
// escaped so that "Q&A" or "<name>" show as typed.

var markup = /<\/?(br|b|p|i|u|font)\b[^>]*>/i

function styled(text) {
    var value = String(text === undefined || text === null ? "" : text)
    if (!markup.test(value))
        value = value.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;")
    return value.replace(/\r?\n/g, "<br>")
}
