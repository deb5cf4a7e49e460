# Data files are created private; an append first ends a last line left without its newline.
$ orv rc.confirmation=off rc.verbose=nothing _version
2.5.0
$ umask 000; orv rc.verbose=nothing add first
$ stat -c '%a %n' data/pending.data data/undo.data data/backlog.data
600 data/pending.data
600 data/undo.data
600 data/backlog.data
$ umask 000; orv rc.verbose=nothing 1 done; orv rc.verbose=nothing list >/dev/null; stat -c '%a' data/completed.data
600
$ orv rc.verbose=nothing add second
$ printf %s "$(cat data/pending.data)" > data/cut; mv data/cut data/pending.data
$ printf %s "$(cat data/backlog.data)" > data/cut; mv data/cut data/backlog.data
$ echo verbose=new-id >> orvrc; orv add third
Created task 2.
$ wc -l < data/pending.data
2
$ orv rc.verbose=nothing _get 2.description
third
$ tail -1 data/backlog.data | cut -c1-16
{"description":"
$ grep -c '^{"description":"third"' data/backlog.data
1
