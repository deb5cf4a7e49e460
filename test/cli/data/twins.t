# A crash between the two task files can leave one task in both. When the copies differ, the
# one modified later is kept, in the file its status belongs to, and a footnote names it.
$ orv rc.confirmation=off rc.verbose=nothing _version
2.5.0
$ echo 'verbose=footnote' >> orvrc
$ printf '%s\n' '[description:"Old text" entry:"1781000000" modified:"1781000000" status:"pending" uuid:"66666666-6666-4666-8666-666666666666"]' > data/pending.data
$ printf '%s\n' '[description:"Done elsewhere" end:"1781100000" entry:"1781000000" modified:"1781100000" status:"completed" uuid:"66666666-6666-4666-8666-666666666666"]' > data/completed.data
$ orv list
! Task 66666666-6666-4666-8666-666666666666 was stored twice, differently; the copy modified later is kept.
! No matches.
[exit 1]
$ cat data/pending.data | wc -l
0
$ grep -c 66666666 data/completed.data
1
$ orv _get 66666666-6666-4666-8666-666666666666.description 66666666-6666-4666-8666-666666666666.status
Done elsewhere completed
# The later copy is the pending one: it stays, and the completed copy goes.
$ printf '%s\n' '[description:"Reopened" entry:"1781000000" modified:"1781200000" status:"pending" uuid:"77777777-7777-4777-8777-777777777777"]' > data/pending.data
$ printf '%s\n' '[description:"Closed" end:"1781100000" entry:"1781000000" modified:"1781100000" status:"completed" uuid:"77777777-7777-4777-8777-777777777777"]' > data/completed.data
$ orv count
1
! Task 77777777-7777-4777-8777-777777777777 was stored twice, differently; the copy modified later is kept.
$ orv _get 1.description
Reopened
$ grep -c 77777777 data/completed.data || true
0
