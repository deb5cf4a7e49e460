# information draws its tasks on the thread pool (forced on here for a small folder), and when
# the run changes no file it writes them a wave at a time (two or three tasks here): the text is
# what drawing them one by one gives, journal and urgency terms included. A run with debug on
# draws the whole text before the commit: the same text.
$ orv rc.confirmation=off rc.verbose=nothing _version
2.5.0
$ printf "verbose=nothing\nconfirmation=off\n" >> orvrc
$ for n in 1 2 3 4 5 6 7; do printf '[description:"task %d" entry:"1690000000" priority:"H" status:"pending" uuid:"00000000-0000-4000-8000-00000000000%d"]\n' $n $n; done > data/pending.data
$ orv 2 modify +shop && orv 4 annotate a note && orv 6 modify due:tomorrow && orv 2 modify depends:3
$ for t in 0 3; do ORV_PARALLEL_THRESHOLD=$t orv info > pooled.txt; ORV_PARALLEL_THRESHOLD=1000000 orv info > alone.txt; cmp pooled.txt alone.txt && grep -c '^ID' pooled.txt; done
7
7
$ ORV_PARALLEL_THRESHOLD=3 orv rc.debug=on info 2> /dev/null | cmp - alone.txt && echo same
same
# A task that cannot be drawn (here the sixth, in the second wave) leaves no table at all, as
# when the tasks are drawn one by one: a status that does not read, a journal line that does not
# read as a task. An annotation time is stored seconds and always reads (a damaged one as 0).
$ for bad in status annotation journal; do cp -r data $bad; done
$ sed -i '6s/status:"pending"/status:"xyz"/' status/pending.data && sed -i '6s/^\[/[annotation_xyz:"hm" /' annotation/pending.data && sed -i 's/^new \[description:"task 6"/new {description:"task 6"/' journal/undo.data
$ for bad in status annotation journal; do for t in 3 1000000; do ORV_PARALLEL_THRESHOLD=$t ORVDATA=$bad orv info > out.txt 2> err.txt; echo "$bad $? $(wc -c < out.txt) $(cat err.txt)"; done; done
status 2 0 The status 'xyz' is not valid.
status 2 0 The status 'xyz' is not valid.
annotation 0 {{[0-9]+}} 
annotation 0 {{[0-9]+}} 
journal 2 0 Unrecognized Orvane file format.
journal 2 0 Unrecognized Orvane file format.
$ for t in 3 1000000; do ORV_PARALLEL_THRESHOLD=$t ORVDATA=annotation orv info > out$t.txt; done; cmp out3.txt out1000000.txt && grep -c '1970-01-01 00:00:00 hm' out3.txt
1
