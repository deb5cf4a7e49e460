# Bytes that are not UTF-8, already stored, are exported as U+FFFD so that the export reads back
# with a strict reader; the stored text and _get keep them as they are.
$ orv rc.confirmation=off rc.verbose=nothing _version
2.5.0
$ echo verbose=nothing >> orvrc
$ printf '[description:"Bad \xff bytes \xe2\x82" entry:"1781524800" modified:"1781524800" status:"pending" uuid:"00000000-0000-4000-8000-000000000001"]\n' > data/pending.data && cp data/pending.data before.data
$ orv export > out.json && python3 -c 'import json,sys; print(json.loads(open("out.json","rb").read().decode("utf-8"))[0]["description"].encode("unicode_escape").decode())'
Bad \ufffd bytes \ufffd\ufffd
$ orv _get 1.description | od -An -c | head -1
   B   a   d     377       b   y   t   e   s     342 202  \n
$ cmp data/pending.data before.data
