# A task file read on the thread pool (forced on here) keeps none of its lines, and reads them
# back from the file as it read it when a step needs them: every change writes what the
# one-by-one read writes, and a file another run replaced in between is merged from the lines
# as this run read them.
$ orv rc.confirmation=off rc.verbose=nothing _version
2.5.0
$ printf "verbose=nothing\nconfirmation=off\n" >> orvrc
$ u() { printf '00000000-0000-4000-8000-0000000000%02d' $1; }; { echo; for n in 1 2 3 4 5 6; do printf '[description:"task %d" entry:"170000000%d" project:"p%d" status:"pending" uuid:"%s"]\n' $n $n $((n % 2)) $(u $n); done; printf '{"description":"json","entry":"1700000007","status":"pending","uuid":"%s"}\n' $(u 7); printf '[uuid:"%s" description:"out of order" entry:"1700000008" status:"pending"]\n' $(u 8); printf '[description:"done already" end:"1700000100" entry:"1700000009" status:"completed" uuid:"%s"]\n' $(u 9); printf '[description:"a \\"quoted\\" &open;x&close;" entry:"1700000010" status:"pending" uuid:"%s"]\r\n' $(u 10); printf '  \n'; } > data/pending.data; wc -l < data/pending.data
12
$ orv 2 modify +y; cp -r data start
$ for c in "3 modify +z" "3 done" "4 delete" "1 annotate note" "7 modify priority:H" "8 done" "undo" "list" "_ids"; do for t in 0 1000000; do rm -rf run.$t; cp -r start run.$t; ORVDATA=run.$t ORV_PARALLEL_THRESHOLD=$t orv $c > run.$t/out 2>&1; echo $? >> run.$t/out; done; for f in out pending.data completed.data undo.data backlog.data; do [ -e run.0/$f ] || [ -e run.1000000/$f ] || continue; cmp -s run.0/$f run.1000000/$f || echo "$c: $f differs"; done; done
$ ORVDATA=run.0 orv _get 8.description 9.description; grep -c . run.0/completed.data
out of order a "quoted" [x]
1
# Another run replaces pending.data between this run's read and its commit (from an on-modify
# script): both changes stand, and the lines this run read are the ones it merges from.
$ printf '#!/bin/sh\nread old\nread new\norv rc.hooks=off 5 modify +other >/dev/null 2>&1\necho "$new"\n' > start/hooks/on-modify-other && chmod +x start/hooks/on-modify-other
$ ORVDATA=$PWD/start ORV_PARALLEL_THRESHOLD=0 orv 1 modify +mine; ORVDATA=$PWD/start orv rc.hooks=off _get 1.tags 5.tags 2.tags
mine other y
$ grep -c . start/pending.data
10
