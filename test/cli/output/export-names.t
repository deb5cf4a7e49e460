# An attribute name the JSON form must escape (a backslash, a non-ASCII letter) is written so
# that a strict reader loads the export.
$ orv rc.confirmation=off rc.verbose=nothing _version
2.5.0
$ printf '%s\n' '[description:"x" entry:"1781524800" status:"pending" uuid:"55555555-5555-4555-8555-555555555555" we\ird:"v"]' > data/pending.data
$ orv rc.verbose=nothing export | python3 -c 'import json, sys; print([t["we\\ird"] for t in json.load(sys.stdin)])'
['v']
