#!/usr/bin/env bash
# Makes the XML files the XML reader tests read, with the tools that write XML for a game maker: xmllint
# (libxml2-utils) and iconv. Run from anywhere; writes next to itself.
#   tool_cdata.xml   a document with an empty comment and character-data sections, as "xmllint --format"
#                    writes it
#   tool_utf16.xml   the same text in UTF-16 with its byte-order mark, as "iconv -t UTF-16" writes it
#   tool_utf16be.xml the same text in UTF-16 big-endian without a mark, as "xmllint --encode UTF-16BE"
#                    writes it
set -euo pipefail
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/source.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<!---->
<config><!-- set by hand --><script><![CDATA[if (a < b && c > d) run();]]></script><note>before <![CDATA[<kept>]]> after</note><empty><![CDATA[]]></empty></config>
XML
xmllint --format "$work/source.xml" >tool_cdata.xml
iconv -f UTF-8 -t UTF-16 tool_cdata.xml >tool_utf16.xml
xmllint --encode UTF-16BE "$work/source.xml" >tool_utf16be.xml
