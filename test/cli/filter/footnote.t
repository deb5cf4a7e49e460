# With the verbosity token "filter" the prepared filter is shown as a footnote.
$ orv rc.confirmation=off rc.verbose=nothing _version
2.5.0
$ echo 'verbose=footnote,new-id,filter' >> orvrc
$ orv add Buy milk project:Home +shop && orv add Call mum
Created task 1.
Created task 2.
$ orv project:Home count
1
! Filter: ( project = Home )
$ orv +shop count
1
! Filter: ( tags _hastag_ shop )
$ orv 1-2 count
2
! Filter: ( ( ( id >= 1 and id <= 2 ) ) )
$ echo 'context.home=project:Home' >> orvrc && orv rc.context=home count
1
! Configuration override rc.context:home
! Filter: ( project = Home )
# Modifiers are not abbreviated; an unknown one is an error.
$ orv due.bef:eow count
! Error: unrecognized attribute modifier 'bef'.
[exit 2]
